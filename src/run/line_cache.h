// src/run/line_cache.h: lines run before, kept by the byte offset they begin at, each with
// its statement cut once.
//
// A loop runs the same lines again and again. While the reader's generation() is unchanged
// and it is trusted, the bytes at an offset are the bytes read there before, so a kept line
// needs neither reading nor cutting: the reader passes over it (pass_line), and its plan
// runs it. A plan covers the plainest computes and jumps (see expr_plan.h); every other
// line, and any pass a plan cannot give the value of, runs its text through execute_line.
#ifndef PILOT_RUN_LINE_CACHE_H
#define PILOT_RUN_LINE_CACHE_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/limits.h"
#include "lang/expr_plan.h"
#include "lang/relation.h"
#include "state/run_state.h"

namespace pilot {

struct line_plan {
  enum kind { TEXT, COMPUTE, JUMP };  // TEXT: the text goes through execute_line
  kind action = TEXT;
  bool conditioned = false;  // a relation decides whether the action is done
  relation_plan condition;
  symbol* target = nullptr;     // COMPUTE: the numeric variable set
  expr_plan value;              // COMPUTE: its new value
  const char* label = nullptr;  // JUMP: the label's name, inside the kept text
};

struct kept_line {
  int64_t start = -1;       // the offset of its first byte; -1: the slot is empty
  int64_t end = 0;          // where the next line begins
  uint64_t generation = 0;  // the reader's generation when it was read
  char text[MAX_LINE_CHARS + 1] = {};
  size_t length = 0;  // of the text
  line_plan plan;
};

class line_cache {
 public:
  // The line that begins where the reader stands, when it is kept and still the bytes there;
  // the reader is then moved behind it and counts it, as read_line would have. Else null,
  // with nothing moved.
  const kept_line* pass(program_reader& reader);

  // Keeps the line just read into `line`, when it was read before and lies whole in a block
  // of a trusted reader, and returns it; else null.
  const kept_line* keep(run_state& run, const char* line, size_t length);

 private:
  static constexpr size_t SLOTS = 256;  // lines kept at most; a slot keeps one of its lines
  std::unique_ptr<kept_line[]> slots_;  // made when the first line is kept
};

// Runs a kept line as execute_line runs its text.
void run_kept_line(run_state& run, const kept_line& line);

}  // namespace pilot

#endif  // PILOT_RUN_LINE_CACHE_H
