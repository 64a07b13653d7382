// Sixteen bytes a step: a compare's mask names the bytes it found, the same with the vector
// instruction as from the two halves (the way of a machine without one, the browser's).
#include "sys/byte_vectors.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

namespace pilot {

namespace {

TEST(ByteVectors, MasksNameTheBytesFound) {
  std::mt19937 random(5);
  for (int round = 0; round < 2000; round++) {
    unsigned char bytes[16];
    unsigned expected = 0;
    for (int i = 0; i < 16; i++) {
      // Mostly plain bytes, some line feeds, at any place or none.
      bytes[i] = random() % 5 == 0 ? '\n' : static_cast<unsigned char>('a' + random() % 26);
      if (bytes[i] == '\n') expected |= 1u << i;
    }
    bytes16 v = load16(bytes);
    bytes16 found = v == '\n';
    SCOPED_TRACE(expected);
    EXPECT_EQ(expected, hit_mask(found));
    EXPECT_EQ(expected, hit_mask_of_halves(found));
    if (expected != 0) {
      EXPECT_EQ(static_cast<size_t>(std::countr_zero(expected)), first_marked(hit_mask(found)));
    }
  }
  // Bytes up to Ctrl-Z, compared as unsigned: 0x80 and above are not among them.
  unsigned char edge[16] = {0,    0x1A, 0x1B, 0x7F, 0x80, 0xFF, 0x09, 0x0D,
                            0x20, 0x19, 0x01, 0xFE, 0x1A, 0x1C, 0x00, 0x81};
  EXPECT_EQ(0x56C3u, hit_mask(load16(edge) <= 0x1A));
  EXPECT_EQ(0x56C3u, hit_mask_of_halves(load16(edge) <= 0x1A));
}

}  // namespace

}  // namespace pilot
