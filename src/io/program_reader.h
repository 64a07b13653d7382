// src/io/program_reader.h: the program read a line at a time, with the one line counter.
//
// Every reader of the program (the driver, a label search, a return) goes through
// read_line, so a line number names the same text all run. The reader keeps recent blocks of
// the source in memory and remembers places by byte offset, so a jump to a line read before
// goes straight there while the source is unchanged.
#ifndef PILOT_IO_PROGRAM_READER_H
#define PILOT_IO_PROGRAM_READER_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/limits.h"
#include "io/program_source.h"

// The place just behind one line of the program: its number, and the byte offset at which
// the next line begins. Jumps and returns go back to such places.
struct line_mark {
  line_no line = 0;
  int64_t offset = 0;
};

class program_reader {
 public:
  program_reader();
  ~program_reader();
  program_reader(const program_reader&) = delete;
  program_reader& operator=(const program_reader&) = delete;

  // Starts reading `source` from its first byte; line_number becomes 0.
  void attach(program_source* source);
  program_source* source() const { return source_; }

  // Reads the next line into `line` (room for MAX_LINE_CHARS + 1), by the line rules of
  // src/base/line_rules.h, and adds 1 to line_number. False at the end of the program.
  bool read_line(char* line);

  // Back to the first byte, as if just attached; line_number becomes 0.
  void rewind();

  // The place just behind the line read last.
  line_mark mark() const;

  // Goes to a place that mark gave earlier; false when that cannot be trusted because the
  // source may have changed since it was opened.
  bool seek(line_mark place);

  // The number of the line read last: lines read since attach or the last rewind.
  line_no line_number = 0;

 private:
  struct block;
  friend struct reader_bytes;

  void drop_blocks(int64_t offset);
  block* free_slot();
  bool read_block(block* slot, int64_t offset);
  bool fill_buffer();
  void go_to_offset(int64_t offset);

  program_source* source_ = nullptr;
  std::unique_ptr<block[]> blocks_;
  block* current_ = nullptr;  // the block being read
  size_t buffer_pos_ = 0;     // next byte of current_ to hand out
  int next_victim_ = 0;       // blocks are replaced round robin
  bool at_end_ = false;       // the end of the source or a read error was met
};

#endif  // PILOT_IO_PROGRAM_READER_H
