// src/check/loop_counters.cpp: the jumps back round a loop whose counters do not count.
#include "check/loop_counters.h"

namespace pilot::check {

guard_kind guard_of(const lesson_facts& facts, const block& b) {
  switch (b.condition) {
    case conditioner_kind::none: return guard_kind::always;
    case conditioner_kind::yes:
    case conditioner_kind::no: return guard_kind::answer;
    case conditioner_kind::relation: break;
  }
  for (int i = 0; i < b.guard_count; i++) {
    int v = facts.guards[static_cast<size_t>(b.guards_from + i)];
    auto known = facts.variables.find(facts.guard_names[static_cast<size_t>(v)]);
    if (known != facts.variables.end() && known->second.by_compute) return guard_kind::counter;
  }
  // Only variables that the answer fills, or none: nothing changes it but the answer.
  return guard_kind::answer;
}

// The jumps back round loop `c` whose counters do not count. A loop that calls a routine is
// left alone: the routine may count. The work is bounded as the menus' is.
void loop_counter_finder::find(const component_map& groups, int c,
                               std::vector<loop_counter_fact>& out) {
  bool calls = false;
  groups.each(c, [&](int b) {
    calls = calls || g_.callee(b) >= 0;
    return !calls;
  });
  if (calls) return;
  if (first_assigned_.empty()) index_assignments();
  groups.each(c, [&](int jump) {
    const block& k = at(jump);
    if (k.ends != block_end::jump || guard_of(facts_, k) != guard_kind::counter || k.target < 0 ||
        k.target >= g_.nodes() || groups.of[static_cast<size_t>(k.target)] != c) {
      return true;
    }
    // The condition goes the same way each time round only when none of its variables
    // counts: the first that does not is named.
    loop_counter_fact first;
    bool any_counts = false;
    for (int i = 0; i < k.guard_count && counter_steps_ > 0 && !any_counts; i++) {
      int guard_id = facts_.guards[static_cast<size_t>(k.guards_from + i)];
      auto known = facts_.variables.find(facts_.guard_names[static_cast<size_t>(guard_id)]);
      if (known == facts_.variables.end() || known->second.id < 0) {
        any_counts = true;
        break;
      }
      loop_counter_fact fact;
      if (counter_counts(groups, c, jump, known->second.id, fact)) {
        any_counts = true;
      } else if (first.name == nullptr) {
        first = fact;
        first.jump = jump;
        first.name = &known->first;
      }
    }
    if (!any_counts && counter_steps_ > 0 && first.name != nullptr) {
      out.push_back(first);
    }
    return counter_steps_ > 0;
  });
}

void loop_counter_finder::index_assignments() {
  const std::vector<number_assignment>& assigned = facts_.paths.assigned;
  first_assigned_.assign(static_cast<size_t>(g_.nodes()) + 1, 0);
  for (const number_assignment& a : assigned) first_assigned_[static_cast<size_t>(a.block) + 1]++;
  for (size_t b = 1; b < first_assigned_.size(); b++) first_assigned_[b] += first_assigned_[b - 1];
  marks_.assign(static_cast<size_t>(g_.nodes()), 0);
  counter_steps_ = LOOP_COUNTER_STEPS_AT_LEAST + LOOP_COUNTER_STEPS_PER_BLOCK * g_.nodes();
}

// The assignments of variable `id` in block `b`: at most one that may change it and one
// reset (facts_.paths.assigned is in order of blocks).
template <class Visit>
void loop_counter_finder::each_assignment(int b, int id, Visit visit) {
  const std::vector<number_assignment>& assigned = facts_.paths.assigned;
  for (int i = first_assigned_[static_cast<size_t>(b)];
       i < first_assigned_[static_cast<size_t>(b) + 1]; i++) {
    counter_steps_--;
    if (assigned[static_cast<size_t>(i)].variable == id) visit(assigned[static_cast<size_t>(i)]);
  }
}

// Whether the counter `id` of the J: ending block `jump` counts: some line of loop `c`
// changes it, and some way from the jump's label back to the jump does not set it to the
// same number again. When it does not count, `fact` gets the line that sets it, if any.
bool loop_counter_finder::counter_counts(const component_map& groups, int c, int jump, int id,
                                         loop_counter_fact& fact) {
  constexpr uint8_t RESETS = 1, SEEN = 2;
  bool changed = false, free = false;
  std::vector<int> touched;
  groups.each(c, [&](int b) {
    counter_steps_--;
    each_assignment(b, id, [&](const number_assignment& a) {
      changed = true;
      // What an answer decides (`CY: #T = 2`, `A: #T`) makes the counter's value free.
      if (a.kind == assignment_kind::other) free = true;
      if (a.kind != assignment_kind::reset) return;
      marks_[static_cast<size_t>(b)] |= RESETS;
      touched.push_back(b);
    });
    return true;
  });
  if (free) {
    for (int b : touched) marks_[static_cast<size_t>(b)] = 0;
    return true;
  }
  // From the label: a way to the jump that passes no reset.
  int from = at(jump).target;
  bool free_way = false;
  if (changed && (marks_[static_cast<size_t>(from)] & RESETS) == 0) {
    std::vector<int> todo{from};
    marks_[static_cast<size_t>(from)] |= SEEN;
    touched.push_back(from);
    while (!todo.empty() && !free_way) {
      int b = todo.back();
      todo.pop_back();
      if (b == jump) free_way = true;
      g_.each_out(b, [&](const edge& e) {
        counter_steps_--;
        if (e.kind == edge_kind::call || !g_.active(b, e) || e.to >= g_.nodes()) return;
        size_t t = static_cast<size_t>(e.to);
        if (groups.of[t] != c || marks_[t] != 0) return;
        marks_[t] |= SEEN;
        touched.push_back(e.to);
        todo.push_back(e.to);
      });
    }
  }
  if (changed && !free_way) {
    // The reset to name: the label's own, else the first of the loop.
    int where = (marks_[static_cast<size_t>(from)] & RESETS) != 0 ? from : -1;
    if (where < 0) {
      groups.each(c, [&](int b) {
        if ((marks_[static_cast<size_t>(b)] & RESETS) != 0) where = b;
        return where < 0;
      });
    }
    each_assignment(where, id, [&](const number_assignment& a) {
      if (a.kind == assignment_kind::reset) {
        fact.reset_line = a.line;
        fact.reset_column = a.column;
      }
    });
  }
  for (int b : touched) marks_[static_cast<size_t>(b)] = 0;
  return counter_steps_ <= 0 || (changed && free_way);
}

}  // namespace pilot::check
