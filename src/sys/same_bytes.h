// src/sys/same_bytes.h: whether two runs of bytes are the same, compared a word at a time.
//
// For the short keys and names of the tables the run looks things up in (labels, variables,
// the line cache's plans), where a call to the library's compare would cost more than the
// compare. No byte beyond either run is read: the last word of each overlaps the one before it,
// and a run shorter than a word is read in two overlapping halves.
#ifndef PILOT_BASE_SAME_BYTES_H
#define PILOT_BASE_SAME_BYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pilot {

namespace same_bytes_detail {

template <class word>
inline bool same_word(const char* a, const char* b, size_t at) {
  word x, y;
  std::memcpy(&x, a + at, sizeof x);
  std::memcpy(&y, b + at, sizeof y);
  return x == y;
}

}  // namespace same_bytes_detail

inline bool same_bytes(const char* a, const char* b, size_t n) {
  using same_bytes_detail::same_word;
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8) {
      if (!same_word<uint64_t>(a, b, i)) return false;
    }
    return same_word<uint64_t>(a, b, n - 8);
  }
  if (n >= 4) return same_word<uint32_t>(a, b, 0) && same_word<uint32_t>(a, b, n - 4);
  if (n >= 2) return same_word<uint16_t>(a, b, 0) && same_word<uint16_t>(a, b, n - 2);
  return n == 0 || a[0] == b[0];
}

}  // namespace pilot

#endif  // PILOT_BASE_SAME_BYTES_H
