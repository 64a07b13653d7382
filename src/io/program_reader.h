// src/io/program_reader.h: the program read a line at a time, with the one line counter.
//
// Every reader of the program (the driver, a label search, a return) goes through
// read_line, so a line number names the same text all run. The reader keeps the blocks of
// the source it has read in memory (all of them for a source that cannot be repositioned, up
// to a bound for a file) and remembers places by byte offset, so a jump to a line read before
// goes straight there while the bytes read are still the file's.
//
// A UTF-8 byte-order mark (EF BB BF) at the very start of the program is not part of line 1:
// reading from the top, after attach or a rewind, passes over it.
#ifndef PILOT_IO_PROGRAM_READER_H
#define PILOT_IO_PROGRAM_READER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/byte_source.h"
#include "base/limits.h"

namespace pilot {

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
  void attach(byte_source* source);
  byte_source* source() const { return source_; }

  // Reads the next line into `line` (room for MAX_LINE_CHARS + 1), by the line rules of
  // src/base/line_rules.h, and adds 1 to line_number. False at the end of the program.
  // Keeping the bytes of a source that cannot be repositioned may throw std::bad_alloc.
  bool read_line(char* line);

  // Back to the first byte, as if just attached; line_number becomes 0. Everything kept is
  // forgotten: only a program that has changed is rewound.
  void rewind();

  // The place just behind the line read last.
  line_mark mark() const;

  // Goes to a place that mark gave earlier; false when that cannot be trusted because bytes
  // read before have changed since (the caller then counts lines as they are now). Once
  // false, always false.
  bool seek(line_mark place);

  // Goes on to the place behind the furthest line read so far, when that lies below the
  // current line and can be trusted as seek can; false, and nothing moved, otherwise. Every
  // line passed over has been read before.
  bool skip_to_furthest();

  // The bytes of the line read last, before its terminator.
  size_t line_length() const { return line_length_; }

  // The number of the line read last: lines read since attach or the last rewind.
  line_no line_number = 0;

  // Where the line read last lay, for a caller that keeps lines by their place (the driver's
  // cache of lines run). `whole`: it was found whole in one kept block, so passing over it
  // again needs no bytes (see pass_line). `read_before`: it was not read for the first time.
  struct line_span {
    int64_t start = 0;  // its first byte
    int64_t end = 0;    // where the next line begins
    bool whole = false;
    bool read_before = false;
  };
  const line_span& last_span() const { return last_span_; }

  // Changes whenever bytes kept may no longer be the bytes read at their offsets (the blocks
  // forgotten, one let go, or a change of the file looked into) and when the places stop
  // being trusted. While it stays the same, and trusted() holds, a line read at an offset
  // is the same text, and the line after it begins at the same offset.
  uint64_t generation() const { return generation_; }
  // The next line has been read before (it lies above the furthest line read).
  bool next_line_read_before() const { return line_number < furthest_.line; }
  bool trusted() const { return trusted_; }

  // The byte offset at which the next line begins; -1 before the first read after attach or
  // a rewind (a byte-order mark may still be passed over there).
  int64_t next_offset() const;

  // Passes over the line that begins at `start` and ends at `end`, as last_span gave them for
  // it with `whole` (and generation() unchanged since), counting it as read_line does and
  // copying nothing. False, with nothing moved, unless the reader stands at `start` in a
  // trusted block that holds the line whole: the caller then reads it.
  bool pass_line(int64_t start, int64_t end);

 private:
  struct block;
  friend struct reader_bytes;

  void forget_all();
  bool start_of_program();
  bool read_line_slowly(char* line);
  block* load(int64_t index, bool fresh);
  block* make_room(int64_t index);
  bool extend(block* b, int64_t index);
  bool advance();
  bool go_to_offset(int64_t offset);
  bool bytes_read_still_there();
  void note_furthest();

  byte_source* source_ = nullptr;
  bool repositionable_ = true;
  // Blocks by index (offset / block size); null where none is kept. The blocks read are
  // always a prefix of the source, its last one the frontier.
  std::vector<std::unique_ptr<block>> blocks_;
  std::vector<int64_t> kept_;                     // indexes of the blocks kept, for replacement
  std::vector<uint64_t> digests_;                 // digest of each block let go, by index
  std::unique_ptr<block> spare_;                  // a block's memory let go, for the next one read
  int64_t frontier_ = -1;                         // the highest index read, never let go
  uint64_t victim_seed_ = 0x2545F4914F6CDD1DULL;  // picks the block to let go

  block* current_ = nullptr;  // the block being read
  int64_t current_index_ = 0;
  size_t pos_ = 0;       // next byte of current_ to hand out
  bool at_end_ = false;  // the end of the source or a read error was met
  bool at_top_ = true;   // nothing read since attach or rewind: a mark may be skipped

  bool trusted_ = true;      // places remembered still name the same lines
  uint64_t generation_ = 0;  // see generation()
  line_span last_span_;
  size_t line_length_ = 0;
  line_mark furthest_;         // behind the furthest line read
  int64_t examined_end_ = 0;   // bytes looked at by the line rules: a prefix
  bool end_examined_ = false;  // the source's end was met right at examined_end_
};

}  // namespace pilot

#endif  // PILOT_IO_PROGRAM_READER_H
