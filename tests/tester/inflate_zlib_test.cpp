// The library's inflate against zlib's deflate: texts, runs and random bytes, deflated at every
// level and with every strategy zlib has, inflate to the same bytes, and the CRC-32 is zlib's.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tester/inflate.h"

namespace pilot::tester {
namespace {

// Packs the whole input in a single deflate call: deflateBound gives room enough for Z_FINISH to
// reach Z_STREAM_END at once.
std::string raw_deflate(const std::string& bytes, int level, int strategy, int mem_level) {
  z_stream z{};
  // Negative window bits make zlib write bare deflate data with a 32 KiB window, without the zlib
  // header and checksum.
  EXPECT_EQ(Z_OK, deflateInit2(&z, level, Z_DEFLATED, -15, mem_level, strategy));
  std::string out(deflateBound(&z, bytes.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(Z_STREAM_END, deflate(&z, Z_FINISH));
  // The bound is an upper limit, so the unused zero bytes after the stream are cut off.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Inputs of the shapes records have, and of shapes they have not.
std::vector<std::string> inputs() {
  // A fixed seed gives the same inputs on each run; it must not be 0, which the shifts and xors
  // would never leave.
  uint64_t state = 0x2545F4914F6CDD1DULL;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  std::string record;
  const char* words[] = {
      "| What is ", "plus ", "Right!\n", "answer: ", "Paris", "\n", "Zoë ", "東京 "};
  for (int i = 0; i < 6000; i++) record += words[next() % 8];
  std::string random;
  // More than the 65535 bytes one stored block can hold, so level 0 has to write several.
  for (int i = 0; i < 70000; i++) random += static_cast<char>(next() & 0xFF);
  std::string runs;
  // Runs of 0 to 699 letters, many longer than deflate's longest match of 258.
  for (int i = 0; i < 300; i++) runs += std::string(next() % 700, static_cast<char>('a' + i % 3));
  return {"", "x", record, random, runs, std::string(300000, '\0')};
}

TEST(InflateAgainstZlib, EveryLevelAndStrategyInflatesToTheSameBytes) {
  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
  for (const std::string& input : inputs()) {
    EXPECT_EQ(
        crc32(0, reinterpret_cast<const Bytef*>(input.data()), static_cast<uInt>(input.size())),
        crc32_of(input));
    for (int level = 0; level <= 9; level++) {
      for (int strategy : strategies) {
        SCOPED_TRACE("size " + std::to_string(input.size()) + ", level " + std::to_string(level) +
                     ", strategy " + std::to_string(strategy));
        // The memory level stays in zlib's range of 1 to 9: level 0 gives 1, level 8 gives 9,
        // level 9 gives 1 again.
        std::string packed = raw_deflate(input, level, strategy, 1 + level % 9);
        std::string out;
        // The limit is the exact size, so output that just fits must be accepted.
        ASSERT_EQ(inflate_result::done, inflate_raw(packed, input.size(), out));
        ASSERT_EQ(input, out);
        if (!input.empty()) {
          // One byte less must be refused; for an empty input the subtraction would wrap to a huge
          // limit.
          EXPECT_EQ(inflate_result::too_large, inflate_raw(packed, input.size() - 1, out));
        }
      }
    }
  }
}

}  // namespace
}  // namespace pilot::tester
