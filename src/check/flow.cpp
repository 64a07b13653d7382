// src/check/flow.cpp: reachability, routines, the match state, loops and nesting, over the
// blocks of a lesson. Every walk is linear in the blocks and their edges.
#include "check/flow.h"

#include <algorithm>
#include <string>

#include "check/flow_graph.h"
#include "check/loop_counters.h"

namespace pilot::check {

namespace {

class flow_walker {
 public:
  flow_walker(const lesson_facts& facts, flow_facts& out)
      : facts_(facts), g_(facts), out_(out), counters_(facts, g_) {}

  void walk() {
    int n = g_.nodes();
    out_.reached.assign(static_cast<size_t>(n), 0);
    out_.matched_in.assign(static_cast<size_t>(n), 0);
    if (n == 0) return;
    g_.find_returns();
    accepts_ = g_.reaches([](const block& b) { return b.has_accept; });
    matches_ = g_.reaches([](const block& b) { return b.has_match; });
    find_reached();
    find_matched();
    find_routine_jumps();
    find_nesting();
    find_routine_at_start();
    find_routines();
    find_unreached();
    find_loops();
    find_branch_falls();
    find_menu_parts();
    out_.untested = find_untested_answers(g_, out_.reached);
    out_.uncreated = find_uncreated_uses(g_, facts_);
  }

 private:
  const block& at(int b) const { return g_.at(b); }
  bool reached(int b) const { return b < g_.nodes() && out_.reached[static_cast<size_t>(b)] != 0; }

  void find_reached() {
    std::vector<uint8_t> main = g_.forward({0}, [](edge_kind k) { return k != edge_kind::call; });
    std::vector<uint8_t> any = g_.forward({0}, [](edge_kind) { return true; });
    std::vector<int> entries;
    for (int b = 0; b < g_.nodes(); b++) {
      if (any[static_cast<size_t>(b)] != 0 && g_.callee(b) >= 0) entries.push_back(g_.callee(b));
    }
    std::vector<uint8_t> routine =
        g_.forward(entries, [](edge_kind k) { return k != edge_kind::call; });
    for (int b = 0; b < g_.nodes(); b++) {
      uint8_t bits = 0;
      if (main[static_cast<size_t>(b)] != 0) bits |= REACHED_MAIN;
      if (any[static_cast<size_t>(b)] != 0 && routine[static_cast<size_t>(b)] != 0)
        bits |= REACHED_ROUTINE;
      if (any[static_cast<size_t>(b)] != 0 && bits == 0) bits = REACHED_ROUTINE;
      out_.reached[static_cast<size_t>(b)] = bits;
    }
  }

  // Some path from the first line to the block's top runs an M:.
  void find_matched() {
    std::vector<int> starts;
    for (int b = 0; b < g_.nodes(); b++) {
      if (!reached(b)) continue;
      if (at(b).has_match) {
        g_.each_out(b, [&](const edge& e) {
          if (g_.active(b, e)) starts.push_back(e.to);
        });
      }
      int r = g_.callee(b);
      if (r >= 0 && matches_[static_cast<size_t>(r)] != 0 && g_.returns(r)) starts.push_back(b + 1);
    }
    std::vector<uint8_t> matched = g_.forward(starts, [](edge_kind) { return true; });
    for (int b = 0; b < g_.nodes(); b++)
      out_.matched_in[static_cast<size_t>(b)] = matched[static_cast<size_t>(b)];
  }

  // The first reached U: that calls each routine, by the routine's block.
  std::vector<int> first_callers() const {
    std::vector<int> first(static_cast<size_t>(g_.nodes()), -1);
    for (int b = 0; b < g_.nodes(); b++) {
      int r = g_.callee(b);
      if (r >= 0 && reached(b) && first[static_cast<size_t>(r)] < 0)
        first[static_cast<size_t>(r)] = b;
    }
    return first;
  }

  // J: lines that go into a routine from outside any, or leave one for lines outside it.
  void find_routine_jumps() {
    int n = g_.nodes();
    std::vector<int> caller = first_callers();
    // Each block's routine: the first whose lines reach it, not following U: into others.
    std::vector<int> owner(static_cast<size_t>(n), -1), work;
    for (int r = 0; r < n; r++) {
      if (caller[static_cast<size_t>(r)] < 0) continue;
      owner[static_cast<size_t>(r)] = r;
      work.push_back(r);
    }
    for (size_t i = 0; i < work.size(); i++) {
      int b = work[i];
      g_.each_out(b, [&](const edge& e) {
        if (e.kind == edge_kind::call || !g_.active(b, e) || e.to >= n) return;
        if (owner[static_cast<size_t>(e.to)] >= 0) return;
        owner[static_cast<size_t>(e.to)] = owner[static_cast<size_t>(b)];
        work.push_back(e.to);
      });
    }
    left_by_jump_.assign(static_cast<size_t>(n), 0);
    for (int j = 0; j < n; j++) {
      int t = at(j).target;
      if (at(j).ends != block_end::jump || t < 0 || !reached(j)) continue;
      uint8_t from = out_.reached[static_cast<size_t>(j)];
      if (caller[static_cast<size_t>(t)] >= 0 && (from & REACHED_MAIN) != 0 &&
          g_.optimistic_returns(t)) {
        out_.routine_jumps.push_back(routine_jump_fact{j, t, caller[static_cast<size_t>(t)], true});
      } else if (caller[static_cast<size_t>(t)] < 0 && from == REACHED_MAIN &&
                 looks_like_a_call(j, t)) {
        out_.routine_jumps.push_back(routine_jump_fact{j, t, -1, true});
      } else if (from == REACHED_ROUTINE && (out_.reached[static_cast<size_t>(t)] & REACHED_MAIN) &&
                 caller[static_cast<size_t>(t)] < 0 && owner[static_cast<size_t>(j)] >= 0) {
        int r = owner[static_cast<size_t>(j)];
        out_.routine_jumps.push_back(
            routine_jump_fact{j, r, caller[static_cast<size_t>(r)], false});
        left_by_jump_[static_cast<size_t>(j)] = 1;
      }
    }
  }

  // A J: that always jumps to lines below the lesson's E: which come to an E: of their own (and
  // so end the lesson), past lines of no label of their own that nothing else runs: written as
  // a routine's call.
  bool looks_like_a_call(int j, int t) const {
    const block& jump = at(j);
    if (jump.condition != conditioner_kind::none || t <= j + 1 || at(t).label == nullptr ||
        !g_.optimistic_returns(t)) {
      return false;
    }
    // Lines with no label of their own right below: meant to run after the J:, not jumped over.
    const block& below = at(j + 1);
    if (reached(j + 1) || below.first_code == 0 || below.label != nullptr) return false;
    // And an E: that ends them before the lines jumped to: those stand where routines do, not
    // at the lesson's end that a `J: *END` goes to.
    for (int b = j + 1; b < t; b++) {
      if (at(b).ends == block_end::end && at(b).condition == conditioner_kind::none) return true;
    }
    return false;
  }

  void find_routines() {
    std::vector<int> caller = first_callers();
    for (int r = 0; r < g_.nodes(); r++) {
      int u = caller[static_cast<size_t>(r)];
      if (u < 0) continue;
      routine_fact fact;
      fact.routine = r;
      fact.caller = u;
      // A routine that calls itself for ever is told of as such, not as one with no E:.
      fact.no_end = !g_.optimistic_returns(r) && !endless_recursion(r);
      // A routine where the lesson begins is told of as such (routine_at_start_fact).
      fact.run_into = r > 0 && falls_into(r - 1) && r != start_routine_;
      fact.run_from_main = r > 0 && (out_.reached[static_cast<size_t>(r) - 1] & REACHED_MAIN) != 0;
      if (fact.no_end || fact.run_into) out_.routines.push_back(fact);
    }
  }

  // The lesson begins in a routine: its first lines of code are a label block that some U:
  // names (reached or not), and an E: can be reached from it.
  void find_routine_at_start() {
    int r = 0;
    while (r < g_.nodes() && at(r).first_code == 0) r++;
    if (r >= g_.nodes() || at(r).label == nullptr || !g_.optimistic_returns(r)) return;
    int caller = -1;
    for (int b = 0; b < g_.nodes() && caller < 0; b++) {
      if (g_.callee(b) == r) caller = b;
    }
    if (caller < 0 || (out_.reached[static_cast<size_t>(r)] & REACHED_MAIN) == 0) return;
    start_routine_ = r;
    out_.routines_at_start.push_back(routine_at_start_fact{r, caller});
  }

  // Lines a conditional J: jumps over, typed on the way it is not taken, that run on into the
  // label it goes to: both ways type the lines there. Only where those lines read as the other
  // branch: they type, ask nothing, and go on elsewhere, by J: or into another label.
  void find_branch_falls() {
    for (int p = 0; p + 2 < g_.nodes(); p++) {
      const block& jump = at(p);
      int f = p + 1, t = p + 2;
      if (!reached(p) || jump.ends != block_end::jump || jump.condition == conditioner_kind::none ||
          jump.target != t) {
        continue;
      }
      const block &branch = at(f), &target = at(t);
      if (branch.label != nullptr || branch.ends != block_end::falls || !branch.types ||
          branch.has_accept || !reached(f) || !target.types || target.has_accept) {
        continue;
      }
      int exit = -1;
      if (target.ends == block_end::jump && target.condition == conditioner_kind::none) {
        exit = target.target;
      } else if (target.ends == block_end::falls && t + 1 < g_.nodes() &&
                 at(t + 1).label != nullptr) {
        exit = t + 1;
      }
      if (exit < 0 || exit == t) continue;
      out_.branch_falls.push_back(branch_fall_fact{p, f, t, exit});
    }
  }

  // Parts of a menu reached by J: that end the lesson with E:.
  void find_menu_parts() {
    component_map groups = find_components(g_, component_edges::no_calls);
    std::vector<int> caller = first_callers();
    long budget = MENU_STEPS_AT_LEAST + MENU_STEPS_PER_BLOCK * g_.nodes();
    std::vector<int> seen(static_cast<size_t>(g_.nodes()), -1), work;
    for (int self = 0; self < groups.count; self++) {
      if (!reached(groups.front(self)) || !is_loop(groups, self)) continue;
      bool asks = false, quits = false;
      groups.each(self, [&](int b) {
        int r = g_.callee(b);
        asks = asks || at(b).has_accept || (r >= 0 && accepts_[static_cast<size_t>(r)] != 0);
        quits =
            quits || (at(b).ends == block_end::end && at(b).condition != conditioner_kind::none);
        return true;
      });
      if (!asks) continue;
      groups.each(self, [&](int j) {
        int t = at(j).target;
        if (at(j).ends != block_end::jump || t < 0 || groups.of[static_cast<size_t>(t)] == self ||
            caller[static_cast<size_t>(t)] >= 0 ||
            (out_.reached[static_cast<size_t>(j)] & REACHED_MAIN) == 0) {
          return true;
        }
        // The part's lines, followed until an E: ends them; none may lead back to the menu.
        int end = -1;
        bool back = false, part_asks = false;
        work.assign(1, t);
        seen[static_cast<size_t>(t)] = j;
        for (size_t i = 0; i < work.size() && !back; i++) {
          if (--budget < 0) return false;
          int b = work[i];
          const block& k = at(b);
          int r = g_.callee(b);
          part_asks =
              part_asks || k.has_accept || (r >= 0 && accepts_[static_cast<size_t>(r)] != 0);
          if (k.ends == block_end::end && k.condition == conditioner_kind::none && end < 0) end = b;
          g_.each_out(b, [&](const edge& e) {
            if (e.kind == edge_kind::call || !g_.active(b, e) || e.to >= g_.nodes()) return;
            if (groups.of[static_cast<size_t>(e.to)] == self) back = true;
            if (seen[static_cast<size_t>(e.to)] == j) return;
            seen[static_cast<size_t>(e.to)] = j;
            work.push_back(e.to);
          });
        }
        if (end >= 0 && !back && (quits || part_asks)) {
          out_.menu_parts.push_back(menu_part_fact{j, t, end});
        }
        return true;
      });
    }
  }

  bool endless_recursion(int r) const {
    return std::any_of(out_.recursions.begin(), out_.recursions.end(),
                       [r](const recursion_fact& f) { return f.routine == r && f.endless; });
  }

  // Whether running the block can go on into the block after it.
  bool falls_into(int p) const {
    if (!reached(p)) return false;
    bool into = false;
    g_.each_out(p, [&](const edge& e) {
      if (e.to == p + 1 && e.kind != edge_kind::call && g_.active(p, e)) into = true;
    });
    return into;
  }

  void find_unreached() {
    for (int b = 0; b < g_.nodes();) {
      if (reached(b)) {
        b++;
        continue;
      }
      unreached_fact fact;
      fact.first = b;
      fact.last = b;
      while (fact.last + 1 < g_.nodes() && !reached(fact.last + 1)) fact.last++;
      for (int k = b; k <= fact.last; k++) {
        if (at(k).first_code == 0) continue;
        if (fact.first_code == 0) {
          fact.first_code = at(k).first_code;
          fact.column = at(k).first_code_column;
        }
        fact.last_code = at(k).last_code;
      }
      if (fact.first_code != 0) out_.unreached.push_back(fact);
      b = fact.last + 1;
    }
  }

  void find_loops() {
    component_map groups = find_components(g_, component_edges::no_calls);
    for (int self = 0; self < groups.count; self++) {
      if (!reached(groups.front(self)) || !is_loop(groups, self)) continue;
      bool asks = false, exits = false, bounded = false;
      std::vector<int> choices;  // where the answer can send the lesson: targets, or -2 to end
      loop_fact fact;
      fact.head = groups.front(self);
      groups.each(self, [&](int b) {
        const block& k = at(b);
        int r = g_.callee(b);
        if (k.has_accept || (r >= 0 && accepts_[static_cast<size_t>(r)] != 0)) {
          line_no line = k.has_accept ? k.accept_line : k.last;
          int column = k.has_accept ? k.accept_column : k.end_column;
          if (!asks || line < fact.ask_line) {
            fact.ask_line = line;
            fact.ask_column = column;
          }
          asks = true;
        }
        if (k.ends == block_end::jump) fact.closing = b;
        bool leaves = k.ends == block_end::end && k.condition != conditioner_kind::none;
        if (r >= 0 && !g_.returns(r)) leaves = true;  // the routine goes on elsewhere
        g_.each_out(b, [&](const edge& e) {
          if (e.kind != edge_kind::call && g_.active(b, e) &&
              (e.to >= g_.nodes() || groups.of[static_cast<size_t>(e.to)] != self)) {
            leaves = true;
          }
        });
        if (leaves) {
          exits = true;
          if (guard_of(facts_, k) != guard_kind::answer) bounded = true;
        }
        if (k.ends != block_end::falls && guard_of(facts_, k) == guard_kind::answer) {
          int to = k.ends == block_end::end ? -2 : k.target;
          if (std::find(choices.begin(), choices.end(), to) == choices.end()) choices.push_back(to);
        }
        return true;
      });
      counters_.find(groups, self, out_.loop_counters);
      fact.endless = !exits;
      // Two ways or more that the answer chooses, one of them out, make a menu: the learner
      // leaves it by choosing so, not only by answering right.
      bool menu = choices.size() >= 2;
      if (!exits || (asks && !bounded && !menu)) out_.loops.push_back(fact);
    }
  }

  bool is_loop(const component_map& groups, int c) const {
    if (groups.size(c) > 1) return true;
    int b = groups.front(c);
    bool self = false;
    g_.each_out(b, [&](const edge& e) {
      if (e.to == b && e.kind != edge_kind::call && g_.active(b, e)) self = true;
    });
    return self;
  }

  void find_nesting() {
    // A routine left by a J: is told of as such, not as one that calls itself through it.
    component_map groups = find_components(g_, component_edges::all, &left_by_jump_);
    // Recursion: a U: whose routine lies in its own component.
    // Told at a U: that calls back up (to a label above it), where the cycle is closed, if the
    // component has one; else at its first.
    for (int c = 0; c < groups.count; c++) {
      int first = -1, back = -1;
      groups.each(c, [&](int b) {
        int r = g_.callee(b);
        if (r < 0 || groups.of[static_cast<size_t>(r)] != c || !reached(b)) return true;
        if (first < 0) first = b;
        if (r <= b) back = b;
        return back < 0;
      });
      int b = back >= 0 ? back : first;
      if (b < 0) continue;
      int r = g_.callee(b);
      out_.recursions.push_back(recursion_fact{b, r, !g_.returns(r)});
    }
    // The most routine calls open at once on a path from a block, over components taken
    // sinks first; a recursive component counts only its way out.
    std::vector<int> depth(static_cast<size_t>(groups.count), 0);
    struct step {
      int from = -1, to = -1;
      bool call = false;
    };
    std::vector<step> deepest(static_cast<size_t>(groups.count));  // first edge of a deepest path
    for (int c = 0; c < groups.count; c++) {
      groups.each(c, [&](int b) {
        g_.each_out(b, [&](const edge& e) {
          if (e.to >= g_.nodes() || !g_.active(b, e)) return;
          int to = groups.of[static_cast<size_t>(e.to)];
          if (to == c) return;
          int d = depth[static_cast<size_t>(to)] + (e.kind == edge_kind::call ? 1 : 0);
          if (d > depth[static_cast<size_t>(c)]) {
            depth[static_cast<size_t>(c)] = d;
            deepest[static_cast<size_t>(c)] = step{b, e.to, e.kind == edge_kind::call};
          }
        });
        return true;
      });
    }
    int c = groups.of[0];
    if (depth[static_cast<size_t>(c)] <= MAX_ROUTINE_DEPTH) return;
    for (int open = 0;;) {
      auto [b, to, call] = deepest[static_cast<size_t>(c)];
      if (b < 0) return;
      if (call) {
        if (++open > MAX_ROUTINE_DEPTH) {
          out_.nesting.last = b;
          return;
        }
        out_.nesting.calls.push_back(b);
      }
      c = groups.of[static_cast<size_t>(to)];
    }
  }

  const lesson_facts& facts_;
  lesson_graph g_;
  flow_facts& out_;
  std::vector<uint8_t> accepts_, matches_;
  std::vector<uint8_t> left_by_jump_;  // per block: a J: that leaves its routine
  loop_counter_finder counters_;
  int start_routine_ = -1;  // a routine where the lesson begins
};

}  // namespace

flow_facts walk_flow(const lesson_facts& facts) {
  flow_facts out;
  flow_walker walker(facts, out);
  walker.walk();
  return out;
}

}  // namespace pilot::check
