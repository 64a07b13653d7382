// src/run/line_cache.h: lines run before, kept by the byte offset they begin at, each with
// its statement cut once, in no more than MAX_KEPT_LINE_BYTES.
//
// A loop runs the same lines again and again. While the reader's generation is unchanged,
// the bytes at an offset are the bytes read there before, so a kept line needs neither
// reading nor cutting: the reader passes over it (program_reader::pass, with the span
// read_line gave), and its plan runs it (run/line_plan.h). A line is kept when it is read
// again, or at its first reading when its instruction has a planner and the plan is made.
// A kept line runs as text whenever its plan cannot give the value (a division by zero) and
// when an observer watches the run.
//
// A line takes the bytes it needs: a header, its plan's factors and its text; the index by
// offset takes some more. When the next line would take the cache beyond its bound,
// everything kept is let go, and lines are kept anew as they run again.
#ifndef PILOT_RUN_LINE_CACHE_H
#define PILOT_RUN_LINE_CACHE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "io/program_reader.h"
#include "run/line_plan.h"
#include "state/run_state.h"

namespace pilot {

// The bytes the cache may take, lines and index: some 30,000 lines of loops, at the 100 to
// 150 bytes a plain line takes.
constexpr size_t MAX_KEPT_LINE_BYTES = size_t{4} << 20;

// A kept line: this header, then its plan's factors (the relation's left side, its right
// side, the value, in turn), then its text with a terminator.
struct kept_line {
  line_span span;            // as read_line gave it
  symbol* target = nullptr;  // COMPUTE: the numeric variable set
  // JUMP: where the label is, once it is known. Labels never move, so a jump from a kept line
  // goes there without looking the name up again.
  line_mark label_place;
  bool label_known = false;
  // The kept lines run after this one last: the one behind it, and the one reached otherwise
  // (by a jump, a call or a return). Tried before the index, so a loop goes from line to line
  // without a search.
  kept_line* next = nullptr;
  kept_line* other = nullptr;
  line_plan::kind action = line_plan::TEXT;
  bool conditioned = false;  // the relation decides whether the action is done
  relation_op relation = relation_op::unknown;
  uint8_t left_count = 0;
  uint8_t right_count = 0;
  uint8_t value_count = 0;
  uint8_t label_at = 0;  // JUMP: where the label's name begins in the text

  const plan_factor* factors() const { return reinterpret_cast<const plan_factor*>(this + 1); }
  const char* text() const {
    return reinterpret_cast<const char*>(factors() + left_count + right_count + value_count);
  }
};

class line_cache {
 public:
  line_cache();
  ~line_cache();
  line_cache(const line_cache&) = delete;
  line_cache& operator=(const line_cache&) = delete;

  // The line that begins where the reader stands, when it is kept and still the bytes there;
  // the reader is then moved behind it and counts it, as read_line would have. Else null,
  // with nothing moved. `after`: the line run last, when pass or keep gave it (null after a
  // line that was not kept).
  kept_line* pass(program_reader& reader, kept_line* after) {
    return count_ == 0 ? nullptr : pass_kept(reader, after);
  }

  // Keeps the line just read into `line`, with the span read_line gave for it, when it can
  // be passed over later (see the top), and returns it; else null. `after` as for pass.
  kept_line* keep(run_state& run, const char* line, const line_span& span, kept_line* after) {
    if (!span.passable || (!span.read_before && !may_plan(line))) return nullptr;
    return keep_line(run, line, span, after);
  }

 private:
  struct slot {
    int64_t start = -1;  // -1: empty
    kept_line* line = nullptr;
  };

  static bool may_plan(const char* line);
  kept_line* pass_kept(program_reader& reader, kept_line* after);
  kept_line* keep_line(run_state& run, const char* line, const line_span& span, kept_line* after);
  static void link(kept_line* after, kept_line* line);
  slot& slot_for(int64_t start);
  void* take(size_t bytes);
  size_t bytes_taken() const;
  void forget_all();

  uint64_t generation_ = 0;  // the reader's generation of every line kept
  size_t count_ = 0;         // lines kept
  std::vector<slot> index_;  // by start offset, open addressing; a power of two long
  // Room for the lines, taken in chunks that never move, so a kept line stays put.
  std::vector<std::unique_ptr<unsigned char[]>> chunks_;
  size_t chunk_ = 0;  // the chunk being filled
  size_t used_ = 0;   // bytes of it taken
  line_plan making_;  // the plan being made, before it is kept in fewer bytes
};

// Runs a kept line as execute_line runs its text; a jump's label becomes known to it.
void run_kept_line(run_state& run, kept_line& line);

}  // namespace pilot

#endif  // PILOT_RUN_LINE_CACHE_H
