// src/base/line_splitter.h: a lesson cut into the lines the interpreter reads, by the line
// rules of src/base/line_rules.h, with where each line stands in the file as an editor shows
// it. The checker and the tester read lessons with it; the interpreter's program reader
// (src/io/program_reader.h) applies the same rules to the blocks it keeps.
#ifndef PILOT_BASE_LINE_SPLITTER_H
#define PILOT_BASE_LINE_SPLITTER_H

#include <cstdint>
#include <memory>

#include "base/byte_source.h"
#include "base/limits.h"

namespace pilot {

struct source_line {
  line_no number = 0;    // as pilot counts lines
  line_no physical = 0;  // as an editor counts them
  int column = 1;  // the editor's column of the line's first byte: 1 unless a long line was cut
  uint64_t offset = 0;                 // the byte offset of the line's first byte
  char text[MAX_LINE_CHARS + 1] = {};  // what pilot reads: up to a NUL, without the line feed
  int length = 0;                      // of text
  int taken = 0;           // characters taken from the file for the line, its line feed included
  bool cut = false;        // the 255-character limit ended it: its physical line goes on
  bool line_feed = false;  // a line feed (or carriage return and line feed) ended it
  int nul_at = -1;         // index of the first NUL byte among the characters taken, or -1
};

class line_splitter {
 public:
  // Reads from `offset` on; the byte there stands at `physical` and `column`. From offset 0,
  // a byte-order mark at the start is passed over, as pilot passes over it.
  explicit line_splitter(byte_source& source, uint64_t offset = 0, line_no physical = 1,
                         int column = 1);
  ~line_splitter();
  line_splitter(const line_splitter&) = delete;
  line_splitter& operator=(const line_splitter&) = delete;

  // The next line; false at the end of the lesson: the end of the bytes or a Ctrl-Z.
  bool next(source_line& line);

  // After next gave false: whether a Ctrl-Z ended the lesson, and where it stands.
  bool at_ctrl_z() const;
  uint64_t offset() const { return offset_; }
  line_no physical() const { return physical_; }
  int column() const { return column_; }

  // The errno of a read that failed before the end of the source, or 0.
  int read_error() const { return source_.read_error(); }

 private:
  friend struct splitter_bytes;
  int peek();
  void skip();
  int take_plain_line(char* text);

  byte_source& source_;
  std::unique_ptr<unsigned char[]> buffer_;
  size_t used_ = 0;
  size_t at_ = 0;
  uint64_t buffer_offset_ = 0;  // the file offset of buffer_[0]
  uint64_t offset_ = 0;         // the next byte's offset
  line_no physical_ = 1;
  int column_ = 1;
  line_no number_ = 0;
  bool ended_ = false;
};

}  // namespace pilot

#endif  // PILOT_BASE_LINE_SPLITTER_H
