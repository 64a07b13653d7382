// src/base/byte_vectors.h: sixteen bytes looked at in one step, for the scans made over every
// line run: the reader's for the end of a line, the typing's for a reference.
//
// Written with the vector types GCC and Clang share, so that the one code is SSE2 on x86-64,
// NEON on ARM and plain words where there are no vectors (the browser's module).
#ifndef PILOT_BASE_BYTE_VECTORS_H
#define PILOT_BASE_BYTE_VECTORS_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pilot {

typedef unsigned char bytes16 __attribute__((vector_size(16)));

inline bytes16 load16(const void* at) {
  bytes16 v;
  std::memcpy(&v, at, 16);
  return v;
}
inline void store16(void* at, bytes16 v) { std::memcpy(at, &v, 16); }

// The bytes of a compare's result (0 or 0xFF each) as two words, the first eight in `low`.
struct hit_words {
  uint64_t low;
  uint64_t high;
  explicit hit_words(bytes16 hits) {
    typedef uint64_t words2 __attribute__((vector_size(16)));
    words2 halves = reinterpret_cast<words2>(hits);
    low = halves[0];
    high = halves[1];
  }
  bool any() const { return (low | high) != 0; }
  // The place of the first byte set; any() must hold.
  size_t first() const {
    return low != 0 ? static_cast<size_t>(std::countr_zero(low)) / 8
                    : 8 + static_cast<size_t>(std::countr_zero(high)) / 8;
  }
};

}  // namespace pilot

#endif  // PILOT_BASE_BYTE_VECTORS_H
