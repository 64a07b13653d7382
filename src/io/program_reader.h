// src/io/program_reader.h: the program read a line at a time, with the one line counter.
//
// Every reader of the program (the driver, a label search, a return) goes through
// read_line, so a line number names the same text all run. The bytes come from a block store
// (src/io/block_store.h), which keeps what was read, so a jump to a line read before goes
// straight to its byte offset while the bytes read are still the file's.
//
// A UTF-8 byte-order mark (EF BB BF) at the very start of the program is not part of line 1:
// reading from the top, after attach or a rewind, passes over it.
#ifndef PILOT_IO_PROGRAM_READER_H
#define PILOT_IO_PROGRAM_READER_H

#include <cstddef>
#include <cstdint>

#include "base/byte_source.h"
#include "base/limits.h"
#include "base/line_rules.h"
#include "io/block_store.h"
#include "sys/byte_vectors.h"

namespace pilot {

// The place just behind one line of the program: its number, and the byte offset at which
// the next line begins. Jumps and returns go back to such places.
struct line_mark {
  line_no line = 0;
  int64_t offset = 0;
};

// What read_line tells of the line it read: where it lay, and whether it can be passed over
// later without its bytes. A caller that keeps lines by their place (the driver's line cache)
// keeps the span with the line and hands it back to pass.
struct line_span {
  int64_t start = 0;         // its first byte
  int64_t end = 0;           // where the next line begins
  uint64_t generation = 0;   // the reader's generation when it was read (see block_store.h)
  uint32_t length = 0;       // the bytes of its text, before the terminator
  bool passable = false;     // found whole in a kept block of a trusted reader
  bool read_before = false;  // not read for the first time

  // False at the end of the program: no line was read. A line takes at least one byte.
  explicit operator bool() const { return end > start; }
};

class program_reader {
 public:
  // Starts reading `source` from its first byte; line_number becomes 0.
  void attach(byte_source* source);
  byte_source* source() const { return store_.source(); }

  // Reads the next line into `line` (room for MAX_LINE_CHARS + 1), by the line rules of
  // src/base/line_rules.h, and adds 1 to line_number. Its span (good until the next read) is
  // false at the end of the program. Keeping the bytes of a source that cannot be repositioned may
  // throw std::bad_alloc.
  const line_span& read_line(char* line) {
    // Most lines lie whole in the block being read, with room for the longest line behind
    // their start, and hold no NUL or Ctrl-Z: they are found and copied sixteen bytes a step,
    // here. Every other line is read by the line rules a byte at a time.
    if (at_top_ || current_->used - pos_ < LINE_ROOM) return read_line_in_window(line);
    const unsigned char* p = current_->data + pos_;
    // A byte up to Ctrl-Z may end the line; a tab or a carriage return does not, and the
    // step goes on behind it (as far as sixteen more fit the line's room).
    for (size_t i = 0; i + 16 <= LINE_ROOM;) {
      bytes16 v = load16(p + i);
      store16(line + i, v);
      unsigned low = hit_mask(v <= CTRL_Z);
      if (low == 0) {
        i += 16;
        continue;
      }
      size_t stop = i + first_marked(low);
      if (p[stop] == '\n') {
        if (const line_span* span = ended_at(line, p, stop)) return *span;
        break;
      }
      if (p[stop] == 0 || p[stop] == CTRL_Z) break;
      i = stop + 1;
    }
    return read_line_slowly(line);
  }

  // Passes over the line a span names, as read_line gave it, counting it as read_line does
  // and copying nothing. False, with nothing moved, unless the span is passable, the reader
  // stands at its start in the block that holds it whole, and the generation is unchanged:
  // the caller then reads the line.
  bool pass(const line_span& span) {
    if (!span.passable || at_top_ || span.generation != store_.generation()) return false;
    int64_t base = current_index_ * static_cast<int64_t>(block_store::BLOCK_BYTES);
    if (base + static_cast<int64_t>(pos_) != span.start ||
        span.end - base > static_cast<int64_t>(current_->used)) {
      return false;
    }
    pos_ = static_cast<size_t>(span.end - base);
    count_line();
    return true;
  }

  // Back to the first byte, as if just attached; line_number becomes 0. Everything kept is
  // forgotten: only a program that has changed is rewound.
  void rewind();

  // The place just behind the line read last.
  line_mark mark() const { return line_mark{line_number, offset_here()}; }

  // Goes to a place that mark gave earlier; false when that cannot be trusted because bytes
  // read before have changed since (the caller then counts lines as they are now). Once
  // false, always false.
  bool seek(line_mark place);

  // Goes on to the place behind the furthest line read so far, when that lies below the
  // current line and can be trusted as seek can; false, and nothing moved, otherwise. Every
  // line passed over has been read before.
  bool skip_to_furthest();

  // The number of the line read last: lines read since attach or the last rewind.
  line_no line_number = 0;

 private:
  friend struct reader_bytes;
  using block = block_store::block;

  int64_t offset_here() const {
    return current_index_ * static_cast<int64_t>(block_store::BLOCK_BYTES) +
           static_cast<int64_t>(pos_);
  }
  // The bytes of the longest line, its line feed counted (a carriage return before it is not).
  static constexpr size_t LINE_ROOM = MAX_LINE_CHARS + 1;
  static_assert(LINE_ROOM % 16 == 0, "a line's room is whole steps of sixteen");

  void start_of_program();
  const line_span& read_line_in_window(char* line);
  const line_span& read_line_slowly(char* line);
  // The line read into `line` ends with the line feed at `p[stop]`: it is cut there (a
  // carriage return before the line feed is no part of it) and counted, and the reader moves
  // behind it. Null, with nothing moved, when it holds more than MAX_LINE_CHARS characters.
  const line_span* ended_at(char* line, const unsigned char* p, size_t stop) {
    size_t text = stop;
    size_t chars = stop + 1;  // the line feed counts
    if (text > 0 && p[text - 1] == '\r') {
      text--;  // a carriage return and a line feed are one line feed
      chars--;
    }
    if (chars > static_cast<size_t>(MAX_LINE_CHARS)) return nullptr;
    line[text] = '\0';
    int64_t start = offset_here();
    pos_ += stop + 1;
    return &counted(start, text, store_.trusted());
  }
  // The span of a line just read, counted.
  const line_span& counted(int64_t start, size_t length, bool passable) {
    int64_t end = offset_here();
    line_number++;
    last_.read_before = line_number <= furthest_.line;
    if (!last_.read_before) furthest_ = line_mark{line_number, end};  // looked at: see seek
    last_.start = start;
    last_.end = end;
    last_.length = static_cast<uint32_t>(length);
    last_.passable = passable;
    return last_;
  }
  // The span of the line read next tells the store's generation: it is kept up to date
  // whenever the store may have changed it (a block read, let go or checked), so that the
  // usual read does not look.
  void note_generation() { last_.generation = store_.generation(); }
  // Counts a line read or passed over; when it is read for the first time, the furthest
  // place grows (the bytes looked at with it, told to the store when a seek needs them).
  // True when it was read before.
  bool count_line() {
    line_number++;
    if (line_number <= furthest_.line) return true;
    furthest_ = mark();
    return false;
  }
  bool advance();
  void go_to_offset(int64_t offset);

  block_store store_;
  block* current_ = nullptr;  // the block being read
  int64_t current_index_ = 0;
  size_t pos_ = 0;       // next byte of current_ to hand out
  bool at_end_ = false;  // the end of the source or a read error was met
  bool at_top_ = true;   // nothing read since attach or rewind: a mark may be skipped
  line_mark furthest_;   // behind the furthest line read
  line_span last_;       // the span read_line gave last
};

}  // namespace pilot

#endif  // PILOT_IO_PROGRAM_READER_H
