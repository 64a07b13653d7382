// src/check/flow_paths.cpp: the answer's state and the variables created, along the paths.
#include "check/flow_paths.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace pilot::check {

namespace {

size_t at(int b) { return static_cast<size_t>(b); }

// The routines called by each block's U:, turned round: the U: blocks that call each routine.
std::vector<std::vector<int>> callers_of(const lesson_graph& g) {
  std::vector<std::vector<int>> callers(at(g.nodes()));
  for (int b = 0; b < g.nodes(); b++) {
    if (g.callee(b) >= 0) callers[at(g.callee(b))].push_back(b);
  }
  return callers;
}

}  // namespace

// Backwards first: for each block, whether a path from its top reaches an E: that returns
// (without following an E: back) leaving a new answer untested (`untested`), or leaving the
// answer as it came (`kept`). A routine's values are those of its first block, which a U:
// then applies. Forwards after: what reaches each block's top.
untested_answers find_untested_answers(const lesson_graph& g, const std::vector<uint8_t>& reached) {
  int n = g.nodes();
  std::vector<uint8_t> untested(at(n) + 1, 0), kept(at(n) + 1, 0);
  std::vector<std::vector<int>> callers = callers_of(g);
  std::vector<int> work;
  auto raise = [&](int b, bool u, bool k) {
    bool changed = false;
    if (u && untested[at(b)] == 0) untested[at(b)] = 1, changed = true;
    if (k && kept[at(b)] == 0) kept[at(b)] = 1, changed = true;
    if (changed) work.push_back(b);
  };
  for (int b = 0; b < n; b++) {
    if (g.at(b).ends == block_end::end) {
      raise(b, g.at(b).answer == answer_effect::untested, g.at(b).answer == answer_effect::keep);
    }
  }
  // Through block p and then along a path from its successor that leaves `u` or `k`.
  auto through = [&](int p, bool u, bool k) {
    answer_effect own = g.at(p).answer;
    raise(p, u || (own == answer_effect::untested && k), own == answer_effect::keep && k);
  };
  while (!work.empty()) {
    int b = work.back();
    work.pop_back();
    g.each_in(b, [&](const edge& e) {
      int p = e.to;
      if (e.kind == edge_kind::normal) {
        through(p, untested[at(b)] != 0, kept[at(b)] != 0);
      } else if (e.kind == edge_kind::summary) {
        int r = g.callee(p);
        bool u = untested[at(b)] != 0 || (kept[at(b)] != 0 && untested[at(r)] != 0);
        through(p, u, kept[at(b)] != 0 && kept[at(r)] != 0);
      }
    });
    for (int u : callers[at(b)]) {  // b is a routine whose values changed
      int next = u + 1;
      if (next >= n) continue;
      bool ut = untested[at(next)] != 0 || (kept[at(next)] != 0 && untested[at(b)] != 0);
      through(u, ut, kept[at(next)] != 0 && kept[at(b)] != 0);
    }
  }

  untested_answers out;
  out.at_top.assign(at(n), 0);
  out.line.assign(at(n), 0);
  out.column.assign(at(n), 1);
  auto bring = [&](int to, line_no line, uint16_t column) {
    if (to >= n || out.at_top[at(to)] != 0) return;
    out.at_top[at(to)] = 1;
    out.line[at(to)] = line;
    out.column[at(to)] = column;
    work.push_back(to);
  };
  // A block passes on an untested answer at its bottom, and where it came from.
  auto leaves_untested = [&](int b, line_no& line, uint16_t& column) {
    const block& k = g.at(b);
    if (k.answer == answer_effect::untested) {
      line = k.untested_line;
      column = k.untested_column;
      return true;
    }
    line = out.line[at(b)];
    column = out.column[at(b)];
    return k.answer == answer_effect::keep && out.at_top[at(b)] != 0;
  };
  auto visit = [&](int b) {
    line_no line = 0;
    uint16_t column = 1;
    bool carried = leaves_untested(b, line, column);
    g.each_out(b, [&](const edge& e) {
      if (!g.active(b, e)) return;
      if (e.kind == edge_kind::summary) {
        int r = g.callee(b);
        if (untested[at(r)] != 0) {
          bring(e.to, g.at(b).last, g.at(b).end_column);  // the routine asks
        } else if (carried && kept[at(r)] != 0) {
          bring(e.to, line, column);
        }
      } else if (carried) {
        bring(e.to, line, column);
      }
    });
  };
  for (int b = 0; b < n; b++) {  // every block that is run brings one of its own
    if (reached[at(b)] != 0) visit(b);
  }
  while (!work.empty()) {
    int b = work.back();
    work.pop_back();
    visit(b);
  }
  return out;
}

namespace {

// The walk for one variable at a time, with marks stamped by the variable so that nothing is
// cleared between them.
class uncreated_walk {
 public:
  uncreated_walk(const lesson_graph& g, const lesson_facts& facts)
      : g_(g),
        facts_(facts),
        creates_(at(g.nodes()), -1),
        taken_(at(g.nodes()), -1),
        not_taken_(at(g.nodes()), -1),
        seen_(at(g.nodes()), -1),
        back_seen_(at(g.nodes()), -1),
        via_(at(g.nodes()), -1),
        budget_(std::max(PATH_STEPS_AT_LEAST, PATH_STEPS_PER_BLOCK * g.nodes())) {
    const variable_paths& paths = facts.paths;
    creators_.resize(paths.names.size());
    for (const creation& c : paths.creations) creators_[at(c.variable)].push_back(c);
    uses_of_.resize(paths.names.size());
    for (size_t i = 0; i < paths.exposed.size(); i++) {
      uses_of_[at(paths.exposed[i].variable)].push_back(static_cast<int>(i));
    }
  }

  std::vector<uncreated_use> walk() {
    std::vector<uncreated_use> out;
    for (size_t v = 0; v < uses_of_.size(); v++) {
      if (uses_of_[v].empty() || !facts_.is_created(*facts_.paths.names[v])) continue;
      outcome walked = walk_variable(static_cast<int>(v));
      if (walked == outcome::out_of_steps) break;
      if (walked == outcome::none_reached) continue;
      for (int u : uses_of_[v]) {
        int b = facts_.paths.exposed[at(u)].block;
        if (seen_[at(b)] == static_cast<int>(v)) out.push_back(uncreated_use{u, via_[at(b)]});
      }
    }
    return out;
  }

 private:
  bool spend() { return --budget_ >= 0; }

  // Whether the block, left along `e`, has created `v` on the way: always, or with the Y or N
  // of its last line when the edge is the way that line takes, or the way it does not.
  bool created_along(int b, const edge& e, int v) const {
    if (creates_[at(b)] == v) return true;
    const block& k = g_.at(b);
    bool taken = e.kind != edge_kind::normal || (k.ends == block_end::jump && e.to == k.target);
    return taken ? taken_[at(b)] == v : not_taken_[at(b)] == v;
  }

  enum class outcome { out_of_steps, none_reached, walked };

  // Whether an edge out of block `from` can be gone along with `v` not yet created: no
  // creation on the way, nor in the routine a U: calls. -1 when the steps ran out.
  int passes(int from, const edge& e, int v) {
    if (!g_.active(from, e) || created_along(from, e, v)) return 0;
    if (e.kind != edge_kind::summary) return 1;
    int created = routine_creates(g_.callee(from), v);
    return created < 0 ? -1 : created == 0 ? 1 : 0;
  }

  // Marks the blocks some path reaches at their top before `v` is created. Forwards from the
  // first line, and at the same time backwards from the blocks that use `v`: when the walk
  // back ends without coming to the first line, no use is reached so (as where the variable
  // is created just above its use), and the walk forwards need not go on.
  outcome walk_variable(int v) {
    for (const creation& c : creators_[at(v)]) {
      std::vector<int>& marks = c.when == created_when::always  ? creates_
                                : c.when == created_when::taken ? taken_
                                                                : not_taken_;
      marks[at(c.block)] = v;
    }
    std::vector<int> ahead, behind;
    auto reach = [&](int b, int from) {
      if (b >= g_.nodes() || seen_[at(b)] == v) return;
      seen_[at(b)] = v;
      via_[at(b)] = from;
      ahead.push_back(b);
    };
    auto reach_back = [&](int b) {
      if (back_seen_[at(b)] == v) return;
      back_seen_[at(b)] = v;
      behind.push_back(b);
    };
    reach(0, -1);
    for (int u : uses_of_[at(v)]) reach_back(facts_.paths.exposed[at(u)].block);
    bool back_at_top = false;  // the walk back came to the first line: some use is reached
    while (!ahead.empty()) {
      if (!back_at_top && behind.empty()) return outcome::none_reached;
      if (!spend()) return outcome::out_of_steps;
      int b = ahead.back();
      ahead.pop_back();
      if (creates_[at(b)] != v) {
        bool ok = true;
        g_.each_out(b, [&](const edge& e) {
          int gone = ok ? passes(b, e, v) : 0;
          if (gone < 0) ok = false;
          if (gone > 0) reach(e.to, b);
        });
        if (!ok) return outcome::out_of_steps;
      }
      if (back_at_top || behind.empty()) continue;
      int n = behind.back();
      behind.pop_back();
      if (n == 0) {
        back_at_top = true;
        continue;
      }
      bool ok = true;
      g_.each_in(n, [&](const edge& in) {
        int gone = ok ? passes(in.to, edge{n, in.kind}, v) : 0;
        if (gone < 0) ok = false;
        if (gone > 0 && creates_[at(in.to)] != v) reach_back(in.to);
      });
      if (!ok) return outcome::out_of_steps;
    }
    return outcome::walked;
  }

  // Whether every path from a routine's top to an E: that returns creates `v`: 1, 0, or -1
  // when the steps ran out.
  int routine_creates(int r, int v) {
    uint64_t key =
        (static_cast<uint64_t>(static_cast<uint32_t>(r)) << 32) | static_cast<uint32_t>(v);
    auto [known, added] = routines_.try_emplace(key, 0);  // meanwhile: a call of itself creates
    if (!added) return known->second;                     // nothing
    int answer = 1;
    std::vector<int> work{r};
    std::unordered_set<int> seen{r};
    while (!work.empty() && answer == 1) {
      int b = work.back();
      work.pop_back();
      if (!spend()) return -1;
      if (creates_[at(b)] == v) continue;
      if (g_.at(b).ends == block_end::end && taken_[at(b)] != v) {
        answer = 0;  // an E: reached, nothing having created it
        break;
      }
      g_.each_out(b, [&](const edge& e) {
        if (!g_.active(b, e) || e.kind == edge_kind::call || e.to >= g_.nodes()) return;
        if (created_along(b, e, v)) return;
        if (e.kind == edge_kind::summary && routine_creates(g_.callee(b), v) != 0) return;
        if (seen.insert(e.to).second) work.push_back(e.to);
      });
    }
    routines_[key] = answer;
    return answer;
  }

  const lesson_graph& g_;
  const lesson_facts& facts_;
  std::vector<std::vector<creation>> creators_;
  std::vector<std::vector<int>> uses_of_;
  std::vector<int> creates_, taken_, not_taken_, seen_, back_seen_, via_;
  std::unordered_map<uint64_t, int> routines_;  // (routine, variable): routine_creates
  long budget_;
};

}  // namespace

std::vector<uncreated_use> find_uncreated_uses(const lesson_graph& g, const lesson_facts& facts) {
  if (g.nodes() == 0) return {};
  return uncreated_walk(g, facts).walk();
}

}  // namespace pilot::check
