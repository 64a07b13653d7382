// src/check/loop_counters.h: what decides a loop's way out, and the jumps back round a loop
// whose counters do not count: no line of the loop changes them, or every way round sets them
// to the same number again (`C: #TRIES = 0` below the loop's label).
#ifndef PILOT_CHECK_LOOP_COUNTERS_H
#define PILOT_CHECK_LOOP_COUNTERS_H

#include <cstdint>
#include <vector>

#include "check/flow_graph.h"
#include "check/lesson_facts.h"

namespace pilot::check {

// A jump back round a loop whose condition tests a counter that does not count: no line of
// the loop changes it, or every way round sets it to the same number again.
struct loop_counter_fact {
  int jump = -1;                      // the block of the J: with the condition
  const std::string* name = nullptr;  // the counter (a key of the lesson's variable table)
  line_no reset_line = 0;             // the C: that sets it again, or 0 when nothing changes it
  int reset_column = 1;
};

// What decides whether the J:, U: or E: at the bottom of a block is taken: nothing, the
// answer (Y, N, or a condition of variables only the answer fills), or a counter that C: lines
// compute.
enum class guard_kind { always, answer, counter };
guard_kind guard_of(const lesson_facts& facts, const block& b);

// The steps the counters of a lesson's loops take at most: this many a block, and at least
// the second figure, so that a lesson of many loops is checked in linear time.
constexpr long LOOP_COUNTER_STEPS_PER_BLOCK = 16;
constexpr long LOOP_COUNTER_STEPS_AT_LEAST = 100000;

class loop_counter_finder {
 public:
  loop_counter_finder(const lesson_facts& facts, const lesson_graph& g) : facts_(facts), g_(g) {}

  // Adds to `out` the jumps back round loop `c` (a component of `groups`) whose counters do not
  // count. A loop that calls a routine is left alone: the routine may count.
  void find(const component_map& groups, int c, std::vector<loop_counter_fact>& out);

 private:
  const block& at(int b) const { return g_.at(b); }
  void index_assignments();
  template <class Visit>
  void each_assignment(int b, int id, Visit visit);
  bool counter_counts(const component_map& groups, int c, int jump, int id,
                      loop_counter_fact& fact);

  const lesson_facts& facts_;
  const lesson_graph& g_;
  // Where each block's assignments begin in facts_.paths.assigned, marks by block, and the
  // steps left.
  std::vector<int> first_assigned_;
  std::vector<uint8_t> marks_;
  long counter_steps_ = 0;
};

}  // namespace pilot::check

#endif  // PILOT_CHECK_LOOP_COUNTERS_H
