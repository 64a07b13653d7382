// src/debug/lesson_map.h: a lesson's lines as a debugger needs them: pilot's line numbers
// (a long line counted in pieces of 255) against the physical lines an editor shows, which
// lines a run can stop on, the labels and the routine each U: line uses.
//
// Built once from the lesson's bytes by base's line splitter, the reading every tool shares.
#ifndef PILOT_DEBUG_LESSON_MAP_H
#define PILOT_DEBUG_LESSON_MAP_H

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/byte_source.h"
#include "base/limits.h"

namespace pilot::debug {

// Where a line of pilot's stands in the file.
struct editor_place {
  line_no physical = 0;  // 0: no such line
  int column = 1;        // 1 unless the line is a later piece of a long physical line
};

class lesson_map {
 public:
  // Reads the whole of `source` (false, with the map as far as it got, when a read failed).
  bool read(byte_source& source);

  line_no lines() const { return static_cast<line_no>(lines_.size()); }
  line_no physical_lines() const { return static_cast<line_no>(first_of_physical_.size()); }

  // Where pilot's line `line` stands; physical 0 when the lesson has no such line.
  editor_place place(line_no line) const;
  // Whether a run stops on `line` when stepping or at a breakpoint: a line with an
  // instruction or a continuation, not an empty or blank line, a remark or a label line (a
  // jump passes over the label line itself). A line past the end of the map (the file grew
  // while it ran) counts as one.
  bool stops_on(line_no line) const;

  // The first line a run stops on at or after the editor's physical line `physical`, or 0.
  line_no stop_line_at(line_no physical) const;
  // The first line a run stops on after each label line of the name `name` ("*NAME" or
  // "NAME"; a label line holds its whole name), in order: a jump or a U: to the label goes
  // on there, and so does a run that comes to the label line. A label that a lesson writes
  // twice has two; a label with no line after it, none.
  std::vector<line_no> stop_lines_of_label(std::string_view name) const;
  // The routine a U: on `line` uses, as its label is written ("*NAME"); empty for any
  // other line.
  std::string_view routine_used_on(line_no line) const;

 private:
  struct line_entry {
    line_no physical = 0;
    int column = 1;
    bool stops = false;
  };
  std::vector<line_entry> lines_;                        // pilot's line n at n - 1
  std::vector<line_no> first_of_physical_;               // physical line n's first line at n - 1
  std::vector<std::pair<std::string, line_no>> labels_;  // label lines in order
  std::unordered_map<line_no, std::string> uses_;        // U: line -> its label
};

}  // namespace pilot::debug

#endif  // PILOT_DEBUG_LESSON_MAP_H
