// src/base/line_rules.h: how the program file and standard input are read as lines of text.
//
// Both are read by the same rules: a carriage return right before a line feed is dropped (a
// carriage return anywhere else is an ordinary character), a Ctrl-Z ends the input, and a NUL
// ends a line's text (the rest of that line is read and ignored). A line of the program holds
// at most MAX_LINE_CHARS characters, its line feed included, so a longer physical line
// arrives as several lines, and a byte-order mark at the start of the program is passed
// over; an answer keeps its first MAX_TEXT_CHARS characters and the rest
// of its line is passed over.
//
// The bytes come from any type with `int peek()` (the next byte, or -1 at the end) and
// `void skip()` (take it), so each reader keeps its own buffering.
#ifndef PILOT_BASE_LINE_RULES_H
#define PILOT_BASE_LINE_RULES_H

#include <cstring>

#include "base/limits.h"

namespace pilot {

constexpr int CTRL_Z = 0x1A;

// A UTF-8 byte-order mark at the very start of a program is not part of line 1: every reader
// of a lesson passes over it.
constexpr unsigned char BYTE_ORDER_MARK[] = {0xEF, 0xBB, 0xBF};
constexpr size_t BYTE_ORDER_MARK_BYTES = sizeof BYTE_ORDER_MARK;

// Whether `count` bytes at the start of a program are the mark.
inline bool is_byte_order_mark(const unsigned char* bytes, size_t count) {
  return count == BYTE_ORDER_MARK_BYTES && std::memcmp(bytes, BYTE_ORDER_MARK, count) == 0;
}

// The next character as text, a carriage return and line feed taken as one line feed; -1 at
// the end. A Ctrl-Z is left in place, so the input stays ended behind it.
template <class Bytes>
int next_text_char(Bytes& in) {
  int c = in.peek();
  if (c < 0 || c == CTRL_Z) return -1;
  in.skip();
  if (c == '\r' && in.peek() == '\n') {
    in.skip();
    return '\n';
  }
  return c;
}

// Reads one piece of the program into `line` (room for MAX_LINE_CHARS + 1): up to
// MAX_LINE_CHARS characters, up to and including a line feed, NUL bytes included. Returns how
// many characters it took; 0 when not a single one was left, `line` then being untouched.
// A piece that did not end in a line feed, while the input goes on, was cut by the limit: the
// rest of its physical line is the next piece.
template <class Bytes>
int read_program_piece(Bytes& in, char* line) {
  int length = 0;
  while (length < MAX_LINE_CHARS) {
    int c = next_text_char(in);
    if (c < 0) break;
    line[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (length > 0) line[length] = '\0';
  return length;
}

// Makes a piece the text of its line: a NUL ends the text, and one trailing line feed is
// removed. Returns the text's length.
inline size_t end_program_text(char* line) {
  size_t text_length = std::strlen(line);
  if (text_length > 0 && line[text_length - 1] == '\n') line[--text_length] = '\0';
  return text_length;
}

// Reads one line of the program into `line` (room for MAX_LINE_CHARS + 1) and removes one
// trailing line feed. False when not a single character was left.
template <class Bytes>
bool read_program_text_line(Bytes& in, char* line) {
  if (read_program_piece(in, line) == 0) return false;
  end_program_text(line);
  return true;
}

// Reads one answer into `line` (room for MAX_TEXT_CHARS + 1), without its line feed. False
// when not a single character was left; `line` is then untouched.
template <class Bytes>
bool read_answer_text_line(Bytes& in, char* line) {
  int c = next_text_char(in);
  if (c < 0) return false;
  int length = 0;
  for (; c >= 0 && c != '\n'; c = next_text_char(in)) {
    if (length < MAX_TEXT_CHARS) line[length++] = static_cast<char>(c);
  }
  line[length] = '\0';  // a NUL inside ends the answer's text as well
  return true;
}

}  // namespace pilot

#endif  // PILOT_BASE_LINE_RULES_H
