// src/base/byte_source.cpp: bytes held in memory.
#include "base/byte_source.h"

#include <cstring>

namespace pilot {

// Copies blocks out of a text in memory, by offset.
size_t memory_source::read_at(int64_t offset, unsigned char* into, size_t room) {
  if (offset < 0 || static_cast<uint64_t>(offset) >= bytes_.size()) return 0;
  size_t from = static_cast<size_t>(offset);
  // With 10 bytes held, offset 8 and room 4 give 2.
  size_t count = bytes_.size() - from < room ? bytes_.size() - from : room;
  std::memcpy(into, bytes_.data() + from, count);
  return count;
}

}  // namespace pilot
