// src/check/stream_copy.cpp: a stream read on only as far as it is asked for.
#include "check/stream_copy.h"

#include <algorithm>

namespace pilot::check {

namespace {

constexpr size_t READ_BYTES = 1 << 16;

}  // namespace

size_t stream_copy::read_at(int64_t offset, unsigned char* into, size_t room) {
  size_t at = static_cast<size_t>(offset);
  // Read on until the room can be filled, as a file fills it, so that both readings see the
  // same blocks; a stream that ends, fails or reaches `most` ends the copy.
  while (!ended_ && kept_.size() < at + room) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(READ_BYTES, most_ - kept_.size()));
    if (want == 0) {
      ended_ = true;
      break;
    }
    size_t from = kept_.size();
    kept_.resize(from + want);
    size_t n = stream_.read_at(static_cast<int64_t>(from),
                               reinterpret_cast<unsigned char*>(kept_.data() + from), want);
    kept_.resize(from + n);
    if (n == 0) ended_ = true;
  }
  if (at >= kept_.size()) return 0;
  size_t n = std::min(room, kept_.size() - at);
  std::copy_n(kept_.data() + at, n, into);
  return n;
}

}  // namespace pilot::check
