// src/sys/utf8.h: characters in UTF-8, counted one way by every tool (pilot-check's columns
// and carets, the language server's positions, the JSON and the pages the tools write).
//
// A character is a valid UTF-8 sequence (no overlong form, no surrogate, nothing past
// U+10FFFF), or, where none begins, the bytes an editor or a terminal shows as one
// replacement character: the longest start of a valid sequence there (a sequence cut short),
// else the byte alone (a lone continuation byte, a byte that begins no sequence). The line
// "T:\x80\x80 $NAME" has `$NAME` at byte 6 and at character 6.
#ifndef PILOT_SYS_UTF8_H
#define PILOT_SYS_UTF8_H

#include <cstddef>
#include <string_view>

namespace pilot {

// The bytes of the valid UTF-8 sequence that begins at `at` of `text` (1 for an ASCII byte),
// or 0 when none begins there.
size_t utf8_sequence_length(std::string_view text, size_t at);

// The bytes of the character at `at` (at least 1, while `at` is inside the text).
size_t utf8_char_bytes(std::string_view text, size_t at);

// How many bytes the character at `at` lacks to be a valid sequence where the text ends inside
// it ("\xe2\x82" at the end: 1); 0 where it does not.
size_t utf8_bytes_missing(std::string_view text, size_t at);

// Whether a character begins at `at` of `text`, read from its start, or `at` is its end.
bool begins_utf8_char(std::string_view text, size_t at);

// How many characters begin in the first `count` bytes of `text` (one may go on past them).
size_t count_utf8_chars(std::string_view text, size_t count);
inline size_t count_utf8_chars(std::string_view text) {
  return count_utf8_chars(text, text.size());
}

}  // namespace pilot

#endif  // PILOT_SYS_UTF8_H
