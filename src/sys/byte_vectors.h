// src/sys/byte_vectors.h: sixteen bytes looked at in one step, for the scans made over every
// line run: the reader's for the end of a line, the typing's for a reference.
//
// Written with the vector types GCC and Clang share, so that the one code is SSE2 on x86-64,
// NEON on ARM and plain words where there are no vectors (the browser's module). A compare's
// result becomes a mask of sixteen bits, one a byte, the first byte's the lowest: in one
// instruction with SSE2, from the two halves elsewhere.
#ifndef PILOT_BASE_BYTE_VECTORS_H
#define PILOT_BASE_BYTE_VECTORS_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pilot {

typedef unsigned char bytes16 __attribute__((vector_size(16)));

inline bytes16 load16(const void* at) {
  bytes16 v;
  std::memcpy(&v, at, 16);
  return v;
}
inline void store16(void* at, bytes16 v) { std::memcpy(at, &v, 16); }

// A bit for each byte set in `hits` (each byte 0 or 0xFF, as a compare gives them), from its
// two halves: the high bit of each byte of a word gathered into the word's top byte by one
// product. Where there is no vector instruction for it.
inline unsigned hit_mask_of_halves(bytes16 hits) {
  constexpr uint64_t HIGHS = 0x8080808080808080ULL;
  constexpr uint64_t GATHER = 0x0002040810204081ULL;
  uint64_t halves[2];
  std::memcpy(halves, &hits, 16);
  uint64_t low = ((halves[0] & HIGHS) * GATHER) >> 56;
  uint64_t high = ((halves[1] & HIGHS) * GATHER) >> 56;
  return static_cast<unsigned>(low | high << 8);
}

// A bit for each byte set in `hits`.
inline unsigned hit_mask(bytes16 hits) {
#if defined(__SSE2__)
  __m128i v;
  std::memcpy(&v, &hits, 16);
  return static_cast<unsigned>(_mm_movemask_epi8(v));
#else
  return hit_mask_of_halves(hits);
#endif
}

// The place of the first byte a mask marks; the mask must not be 0.
inline size_t first_marked(unsigned mask) { return static_cast<size_t>(std::countr_zero(mask)); }

}  // namespace pilot

#endif  // PILOT_BASE_BYTE_VECTORS_H
