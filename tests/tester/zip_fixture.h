// tests/tester/zip_fixture.h: zips made in a test, honest or lying, for the zip reader's
// tables and the results' cases: stored entries, entries deflated into stored blocks or into
// repeats (a bomb), sizes and counts declared at will.
#ifndef PILOT_TESTS_TESTER_ZIP_FIXTURE_H
#define PILOT_TESTS_TESTER_ZIP_FIXTURE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tester/inflate.h"

namespace pilot::tester::fixture {

struct zip_file {
  std::string name;
  std::string data;     // as the zip holds it: deflated when `method` is 8
  uint16_t method = 0;  // 0 stored, 8 deflated
  uint16_t flags = 0;
  uint32_t crc = 0;                     // of the inflated bytes
  uint64_t size = 0;                    // the inflated size it declares
  std::optional<uint64_t> packed_size;  // declared; data.size() when not given
};

inline zip_file stored(std::string name, std::string bytes) {
  zip_file f{std::move(name), bytes, 0, 0, crc32_of(bytes), bytes.size(), {}};
  return f;
}

// The bytes as deflated data of stored blocks (no compression), which any inflate takes.
inline std::string stored_blocks(std::string_view bytes) {
  std::string out;
  do {
    size_t n = bytes.size() < 0xFFFF ? bytes.size() : 0xFFFF;
    out += static_cast<char>(n == bytes.size() ? 1 : 0);  // the last block, stored
    out += static_cast<char>(n & 0xFF);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(~n & 0xFF);
    out += static_cast<char>((~n >> 8) & 0xFF);
    out.append(bytes.substr(0, n));
    bytes.remove_prefix(n);
  } while (!bytes.empty());
  return out;
}

inline zip_file deflated(std::string name, std::string bytes) {
  zip_file f{std::move(name), stored_blocks(bytes), 8, 0, crc32_of(bytes), bytes.size(), {}};
  return f;
}

// Deflated data of the fixed codes: the byte 'a', then `repeats` copies of the 258 bytes
// before (13 bits each): 1 + 258 * repeats bytes of 'a' from about 1.6 bits a byte.
inline std::string repeats_of_a(size_t repeats) {
  std::string out;
  uint32_t buffer = 0;
  int count = 0;
  auto put = [&](uint32_t bits, int n) {  // the lowest bit first
    buffer |= bits << count;
    count += n;
    while (count >= 8) {
      out += static_cast<char>(buffer & 0xFF);
      buffer >>= 8;
      count -= 8;
    }
  };
  auto put_code = [&](uint32_t code, int n) {  // a Huffman code goes highest bit first
    for (int i = n - 1; i >= 0; i--) put((code >> i) & 1, 1);
  };
  put(1, 1);                // the last block
  put(1, 2);                // of the fixed codes
  put_code(0x30 + 'a', 8);  // the literal 'a' (0-143: 8 bits from 00110000)
  for (size_t i = 0; i < repeats; i++) {
    put_code(0xC0 + 5, 8);  // length 258: symbol 285 (280-287: 8 bits from 11000000)
    put_code(0, 5);         // distance 1: code 0
  }
  put_code(0, 7);  // the end of the block: symbol 256 (256-279: 7 bits from 0000000)
  put(0, 7);
  return out;
}

// A zip of `files`; with `claimed_entries`, its end claims that many entries in zip64 form.
inline std::string make_zip(const std::vector<zip_file>& files,
                            std::optional<uint64_t> claimed_entries = {}) {
  std::string zip;
  std::string directory;
  auto put = [](std::string& to, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; i++) to += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  for (const zip_file& f : files) {
    uint64_t offset = zip.size();
    uint64_t packed = f.packed_size.value_or(f.data.size());
    auto common = [&](std::string& to) {
      put(to, 20, 2);  // the version needed
      put(to, f.flags, 2);
      put(to, f.method, 2);
      put(to, 0, 4);  // time and date
      put(to, f.crc, 4);
      put(to, packed, 4);
      put(to, f.size, 4);
      put(to, f.name.size(), 2);
      put(to, 0, 2);  // no extra field
    };
    put(zip, 0x04034B50, 4);
    common(zip);
    zip += f.name;
    zip += f.data;
    put(directory, 0x02014B50, 4);
    put(directory, 20, 2);  // made by
    common(directory);
    put(directory, 0, 2);  // no comment
    put(directory, 0, 2);  // disk
    put(directory, 0, 2);  // internal attributes
    put(directory, 0, 4);  // external attributes
    put(directory, offset, 4);
    directory += f.name;
  }
  uint64_t directory_at = zip.size();
  zip += directory;
  if (claimed_entries) {
    uint64_t record_at = zip.size();
    put(zip, 0x06064B50, 4);
    put(zip, 44, 8);  // the size of the rest of the record
    put(zip, 45, 2);
    put(zip, 45, 2);
    put(zip, 0, 4);
    put(zip, 0, 4);
    put(zip, *claimed_entries, 8);
    put(zip, *claimed_entries, 8);
    put(zip, directory.size(), 8);
    put(zip, directory_at, 8);
    put(zip, 0x07064B50, 4);
    put(zip, 0, 4);
    put(zip, record_at, 8);
    put(zip, 1, 4);
  }
  put(zip, 0x06054B50, 4);
  put(zip, 0, 2);
  put(zip, 0, 2);
  uint64_t count = claimed_entries ? 0xFFFF : files.size();
  put(zip, count, 2);
  put(zip, count, 2);
  put(zip, directory.size(), 4);
  put(zip, directory_at, 4);
  put(zip, 0, 2);  // no comment
  return zip;
}

}  // namespace pilot::tester::fixture

#endif  // PILOT_TESTS_TESTER_ZIP_FIXTURE_H
