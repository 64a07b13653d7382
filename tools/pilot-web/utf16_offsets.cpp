// tools/pilot-web/utf16_offsets.cpp: bytes and UTF-16 units of the page's lesson.
#include "utf16_offsets.h"

#include <algorithm>

namespace pilot::web {

namespace {

// The units of the character that byte `c` begins; 0 for a byte that continues one.
size_t units_begun(unsigned char c) {
  if ((c & 0xC0) == 0x80) return 0;
  return (c & 0xF8) == 0xF0 ? 2 : 1;
}

}  // namespace

void to_utf16_offsets(std::string_view text, std::vector<size_t*>& offsets) {
  std::sort(offsets.begin(), offsets.end(), [](size_t* a, size_t* b) { return *a < *b; });
  size_t byte = 0;
  size_t units = 0;
  for (size_t* offset : offsets) {
    for (size_t wanted = std::min(*offset, text.size()); byte < wanted; byte++)
      units += units_begun(static_cast<unsigned char>(text[byte]));
    *offset = units;
  }
}

size_t from_utf16_offset(std::string_view text, size_t units) {
  size_t byte = 0;
  for (size_t counted = 0; byte < text.size(); byte++) {
    size_t begun = units_begun(static_cast<unsigned char>(text[byte]));
    if (begun > 0 && counted + begun > units) break;
    counted += begun;
  }
  return byte;
}

}  // namespace pilot::web
