// Readable rendering of captured bytes for failure messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pilot::transcript {

// Texts up to this size are shown whole; longer ones only around the
// first difference.
inline constexpr std::size_t MAX_SHOWN_BYTES = 4096;
// Bytes shown on each side of the first difference in a long text.
inline constexpr std::size_t CONTEXT_BYTES = 400;

// Escapes bytes so that every byte is visible: "\\" for a backslash, \r, \t,
// \0 and \xNN for other control bytes and bytes >= 127. Line feeds stay as
// line breaks.
std::string escape_bytes(std::string_view bytes);

// Offset of the first byte where a and b differ (the shorter size when one
// is a prefix of the other). Only meaningful when a != b.
std::size_t first_difference(std::string_view a, std::string_view b);

// Shows bytes as an indented block, every line prefixed with '|', so a
// final line feed shows up as a last empty '|' line. Long texts are cut
// to a window around `focus`.
std::string show_block(std::string_view bytes, std::size_t focus);

// Full report for a stream that differs from its expected bytes.
std::string describe_mismatch(std::string_view stream, std::string_view expected,
                              std::string_view actual);

}  // namespace pilot::transcript
