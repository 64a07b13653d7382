// src/sys/visible_text.h: bytes of a lesson or a file name as a tool shows them on a terminal
// or in a text report: a control byte other than the tab, and DEL, as \xNN, so that nothing a
// file holds can move the cursor, set the terminal's title or hide what follows.
//
// Every tool that prints what it read uses this one rule (pilot-check's findings and
// messages, pilot-test's listings); JSON has escapes of its own (src/sys/json_text.h).
#ifndef PILOT_SYS_VISIBLE_TEXT_H
#define PILOT_SYS_VISIBLE_TEXT_H

#include <string>
#include <string_view>

namespace pilot {

// Whether a byte is shown as \xNN.
inline bool is_hidden_byte(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// How many bytes the byte takes when shown: 4 for a hidden one, 1 for any other.
inline int shown_width(unsigned char c) { return is_hidden_byte(c) ? 4 : 1; }

// Appends one byte as \xNN (two lower-case hex digits).
void append_hex_byte(std::string& out, unsigned char c);

// Appends `text` with every hidden byte as \xNN.
void append_visible(std::string& out, std::string_view text);
std::string visible(std::string_view text);

}  // namespace pilot

#endif  // PILOT_SYS_VISIBLE_TEXT_H
