// src/tester/size_text.h: a size in bytes as a message says it ("512 MiB", "3 GiB", "700 bytes").
#ifndef PILOT_TESTER_SIZE_TEXT_H
#define PILOT_TESTER_SIZE_TEXT_H

#include <cstdint>
#include <string>

namespace pilot::tester {

// In GiB or MiB when it is a whole number of them (as limits are), else in bytes, so that a
// size just over a limit does not read as the limit.
inline std::string size_text(uint64_t bytes) {
  constexpr uint64_t MIB = uint64_t{1} << 20;
  constexpr uint64_t GIB = uint64_t{1} << 30;
  if (bytes >= GIB && bytes % GIB == 0) return std::to_string(bytes / GIB) + " GiB";
  if (bytes >= MIB && bytes % MIB == 0) return std::to_string(bytes / MIB) + " MiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace pilot::tester

#endif  // PILOT_TESTER_SIZE_TEXT_H
