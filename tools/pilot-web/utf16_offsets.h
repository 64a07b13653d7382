// tools/pilot-web/utf16_offsets.h: offsets in a lesson's bytes (UTF-8, as the page encodes its
// text) and in its UTF-16 code units, as the page's editor counts its whole text: a sequence
// of four bytes is two units, any other one.
#ifndef PILOT_WEB_UTF16_OFFSETS_H
#define PILOT_WEB_UTF16_OFFSETS_H

#include <cstddef>
#include <string_view>
#include <vector>

namespace pilot::web {

// Each offset `offsets` points at, in bytes of `text`, replaced by the same place in units, in
// one pass over the text.
void to_utf16_offsets(std::string_view text, std::vector<size_t*>& offsets);

// The byte offset of `units` code units into `text`; a place inside a character is its start.
size_t from_utf16_offset(std::string_view text, size_t units);

}  // namespace pilot::web

#endif  // PILOT_WEB_UTF16_OFFSETS_H
