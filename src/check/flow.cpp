// src/check/flow.cpp: reachability, routines, the match state, loops and nesting, over the
// blocks of a lesson. Every pass is linear in the blocks and their edges (at most three each).
#include "check/flow.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

enum class edge_kind : uint8_t {
  normal,   // falling through, or a jump
  call,     // a U: into its routine
  summary,  // a U: to the line after it, once its routine returns
};

struct edge {
  int to;  // a block, or the end of the lesson (the number of blocks)
  edge_kind kind;
};

// Edges in one array, with the first of each node's kept in `first` (one more than nodes).
struct edge_lists {
  std::vector<int> first;
  std::vector<edge> edges;
};

class lesson_graph {
 public:
  explicit lesson_graph(const lesson_facts& facts) : blocks_(facts.blocks) {
    nodes_ = static_cast<int>(blocks_.size());
    build_edges();
  }

  int nodes() const { return nodes_; }  // the end of the lesson is node `nodes()`
  const block& at(int b) const { return blocks_[static_cast<size_t>(b)]; }

  // The routine a U: block calls, or -1.
  int callee(int b) const { return at(b).ends == block_end::use ? at(b).target : -1; }

  // Whether an edge is taken: a summary edge only when its routine returns.
  bool active(int from, const edge& e) const {
    return e.kind != edge_kind::summary || returns_[static_cast<size_t>(callee(from))] != 0;
  }

  int first_edge(int b) const { return out_.first[static_cast<size_t>(b)]; }
  const edge& out_edge(int i) const { return out_.edges[static_cast<size_t>(i)]; }

  template <class Visit>
  void each_out(int b, Visit visit) const {
    for (int i = out_.first[static_cast<size_t>(b)]; i < out_.first[static_cast<size_t>(b) + 1];
         i++) {
      visit(out_.edges[static_cast<size_t>(i)]);
    }
  }
  template <class Visit>
  void each_in(int b, Visit visit) const {
    for (int i = in_.first[static_cast<size_t>(b)]; i < in_.first[static_cast<size_t>(b) + 1];
         i++) {
      visit(in_.edges[static_cast<size_t>(i)]);
    }
  }

  // Whether an E: can be reached from each block without following E: back: the least
  // answer, where a U: goes on only once its routine is known to return; and the optimistic
  // one, where every U: returns.
  void find_returns() {
    returns_ = backward([](const block& b) { return b.ends == block_end::end; }, false);
    optimistic_returns_ = backward([](const block& b) { return b.ends == block_end::end; }, true);
  }
  bool returns(int b) const { return returns_[static_cast<size_t>(b)] != 0; }
  bool optimistic_returns(int b) const { return optimistic_returns_[static_cast<size_t>(b)] != 0; }

  // For each block, whether its own lines or the routines it calls can run a line that
  // `has` marks, before an E: ends the routine it is in.
  template <class Has>
  std::vector<uint8_t> reaches(Has has) const {
    std::vector<uint8_t> marked(static_cast<size_t>(nodes_) + 1, 0);
    std::vector<int> work;
    for (int b = 0; b < nodes_; b++) {
      if (has(at(b))) mark(marked, work, b);
    }
    while (!work.empty()) {
      int n = work.back();
      work.pop_back();
      each_in(n, [&](const edge& e) {
        int p = e.to;  // in the reversed lists, `to` is where the edge comes from
        bool through = e.kind == edge_kind::normal || e.kind == edge_kind::call ||
                       (e.kind == edge_kind::summary && returns(callee(p)));
        if (through) mark(marked, work, p);
      });
    }
    return marked;
  }

  // The blocks reached from `starts` along edges whose kind `follow` accepts.
  template <class Follow>
  std::vector<uint8_t> forward(const std::vector<int>& starts, Follow follow) const {
    std::vector<uint8_t> marked(static_cast<size_t>(nodes_) + 1, 0);
    std::vector<int> work;
    for (int s : starts) mark(marked, work, s);
    while (!work.empty()) {
      int n = work.back();
      work.pop_back();
      if (n == nodes_) continue;
      each_out(n, [&](const edge& e) {
        if (active(n, e) && follow(e.kind)) mark(marked, work, e.to);
      });
    }
    return marked;
  }

 private:
  static void mark(std::vector<uint8_t>& marked, std::vector<int>& work, int b) {
    if (marked[static_cast<size_t>(b)] != 0) return;
    marked[static_cast<size_t>(b)] = 1;
    work.push_back(b);
  }

  void build_edges() {
    std::vector<std::pair<int, edge>> all;  // from, edge
    for (int b = 0; b < nodes_; b++) {
      const block& k = at(b);
      int next = b + 1;
      bool conditional = k.condition != conditioner_kind::none;
      switch (k.ends) {
        case block_end::falls: all.push_back({b, {next, edge_kind::normal}}); break;
        case block_end::jump:
          if (k.target >= 0) all.push_back({b, {k.target, edge_kind::normal}});
          if (conditional) all.push_back({b, {next, edge_kind::normal}});
          break;
        case block_end::use:
          if (k.target >= 0) {
            all.push_back({b, {k.target, edge_kind::call}});
            all.push_back({b, {next, edge_kind::summary}});
          }
          if (conditional) all.push_back({b, {next, edge_kind::normal}});
          break;
        case block_end::end:
          if (conditional) all.push_back({b, {next, edge_kind::normal}});
          break;
      }
    }
    fill(out_, all, false);
    fill(in_, all, true);
  }

  void fill(edge_lists& lists, const std::vector<std::pair<int, edge>>& all, bool reversed) const {
    lists.first.assign(static_cast<size_t>(nodes_) + 2, 0);
    for (const auto& [from, e] : all)
      lists.first[static_cast<size_t>(reversed ? e.to : from) + 1]++;
    for (size_t i = 1; i < lists.first.size(); i++) lists.first[i] += lists.first[i - 1];
    lists.edges.resize(all.size());
    std::vector<int> fill_at(lists.first.begin(), lists.first.end() - 1);
    for (const auto& [from, e] : all) {
      int node = reversed ? e.to : from;
      lists.edges[static_cast<size_t>(fill_at[static_cast<size_t>(node)]++)] =
          edge{reversed ? from : e.to, e.kind};
    }
  }

  // Marks the blocks from which a block that `has` marks can be reached: backwards along
  // falling through and jumps, and across a U: once its routine returns (or always).
  template <class Has>
  std::vector<uint8_t> backward(Has has, bool optimistic) const {
    std::vector<uint8_t> marked(static_cast<size_t>(nodes_) + 1, 0);
    std::vector<int> work;
    for (int b = 0; b < nodes_; b++) {
      if (has(at(b))) mark(marked, work, b);
    }
    while (!work.empty()) {
      int n = work.back();
      work.pop_back();
      each_in(n, [&](const edge& e) {
        int p = e.to;
        switch (e.kind) {
          case edge_kind::normal: mark(marked, work, p); break;
          case edge_kind::summary:  // n is the line after p's U:
            if (optimistic || marked[static_cast<size_t>(callee(p))] != 0) mark(marked, work, p);
            break;
          case edge_kind::call:  // n is the routine p calls, which now returns
            if (!optimistic && marked[static_cast<size_t>(p) + 1] != 0) mark(marked, work, p);
            break;
        }
      });
    }
    return marked;
  }

  const std::deque<block>& blocks_;
  int nodes_ = 0;
  edge_lists out_, in_;
  std::vector<uint8_t> returns_, optimistic_returns_;
};

// Tarjan's strongly connected components, without recursion, over the blocks and the edges
// `keep` accepts. Components are numbered so that every edge between two of them goes from a
// higher number to a lower one.
template <class Keep>
std::vector<int> components(const lesson_graph& g, Keep keep, int& count) {
  size_t n = static_cast<size_t>(g.nodes());
  std::vector<int> index(n, -1), low(n, 0), component(n, -1);
  std::vector<uint8_t> on_stack(n, 0);
  std::vector<int> stack;
  struct frame {
    int node;
    int edge;  // the next of its edges to look at
  };
  std::vector<frame> calls;
  int next_index = 0;
  count = 0;
  auto enter = [&](int v) {
    index[static_cast<size_t>(v)] = low[static_cast<size_t>(v)] = next_index++;
    stack.push_back(v);
    on_stack[static_cast<size_t>(v)] = 1;
    calls.push_back(frame{v, g.first_edge(v)});
  };
  for (int root = 0; root < g.nodes(); root++) {
    if (index[static_cast<size_t>(root)] >= 0) continue;
    enter(root);
    while (!calls.empty()) {
      int v = calls.back().node;
      int i = calls.back().edge;
      if (i < g.first_edge(v + 1)) {
        calls.back().edge++;
        const edge& e = g.out_edge(i);
        if (e.to >= g.nodes() || !g.active(v, e) || !keep(e.kind)) continue;
        int w = e.to;
        if (index[static_cast<size_t>(w)] < 0) {
          enter(w);
        } else if (on_stack[static_cast<size_t>(w)] != 0) {
          low[static_cast<size_t>(v)] =
              std::min(low[static_cast<size_t>(v)], index[static_cast<size_t>(w)]);
        }
        continue;
      }
      if (low[static_cast<size_t>(v)] == index[static_cast<size_t>(v)]) {
        int w;
        do {
          w = stack.back();
          stack.pop_back();
          on_stack[static_cast<size_t>(w)] = 0;
          component[static_cast<size_t>(w)] = count;
        } while (w != v);
        count++;
      }
      calls.pop_back();
      if (!calls.empty()) {
        int u = calls.back().node;
        low[static_cast<size_t>(u)] =
            std::min(low[static_cast<size_t>(u)], low[static_cast<size_t>(v)]);
      }
    }
  }
  return component;
}

// The members of each component, in order of their blocks: component c holds
// items[first[c]] up to items[first[c + 1]].
struct component_members {
  std::vector<int> first;
  std::vector<int> items;

  int size(int c) const {
    return first[static_cast<size_t>(c) + 1] - first[static_cast<size_t>(c)];
  }
  int front(int c) const { return items[static_cast<size_t>(first[static_cast<size_t>(c)])]; }
  template <class Visit>
  void each(int c, Visit visit) const {
    for (int i = first[static_cast<size_t>(c)]; i < first[static_cast<size_t>(c) + 1]; i++) {
      if (!visit(items[static_cast<size_t>(i)])) return;
    }
  }
};

component_members members(const std::vector<int>& component, int count) {
  component_members m;
  m.first.assign(static_cast<size_t>(count) + 1, 0);
  for (int c : component) m.first[static_cast<size_t>(c) + 1]++;
  for (size_t i = 1; i < m.first.size(); i++) m.first[i] += m.first[i - 1];
  m.items.resize(component.size());
  std::vector<int> at(m.first.begin(), m.first.end() - 1);
  for (size_t b = 0; b < component.size(); b++) {
    m.items[static_cast<size_t>(at[static_cast<size_t>(component[b])]++)] = static_cast<int>(b);
  }
  return m;
}

class flow_walker {
 public:
  flow_walker(const lesson_facts& facts, const rule_set& rules, flow_facts& out)
      : facts_(facts), rules_(rules), g_(facts), out_(out) {}

  void walk() {
    int n = g_.nodes();
    out_.reached.assign(static_cast<size_t>(n), 0);
    out_.matched_in.assign(static_cast<size_t>(n), 0);
    if (n == 0) return;
    endless_recursion_.assign(static_cast<size_t>(n), false);
    g_.find_returns();
    accepts_ = g_.reaches([](const block& b) { return b.has_accept; });
    matches_ = g_.reaches([](const block& b) { return b.has_match; });
    find_reached();
    find_matched();
    check_nesting();
    check_routines();
    check_unreachable();
    check_loops();
    std::stable_sort(out_.findings.begin(), out_.findings.end(),
                     [](const flow_finding& a, const flow_finding& b) { return a.line < b.line; });
  }

 private:
  const block& at(int b) const { return g_.at(b); }
  bool reached(int b) const { return b < g_.nodes() && out_.reached[static_cast<size_t>(b)] != 0; }
  line_no physical(line_no line) const { return facts_.lines.physical(line); }
  // A note about pilot's line `line` at `column` of its text.
  finding_note note_at(line_no line, int column, std::string message) const {
    return finding_note{physical(line), facts_.lines.column(line) + column - 1, std::move(message)};
  }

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

  void add(rule_id rule, line_no line, int column, int width, std::string message,
           std::vector<finding_note> notes = {}) {
    if (!rules_.is_on(rule)) return;
    flow_finding f;
    f.line = line;
    f.column = column;
    f.width = width;
    f.f.rule = rule;
    f.f.level = rule_of(rule).level;
    f.f.message = std::move(message);
    f.f.notes = std::move(notes);
    out_.findings.push_back(std::move(f));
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

  void check_routines() {
    std::vector<int> caller = first_callers();
    for (int r = 0; r < g_.nodes(); r++) {
      int u = caller[static_cast<size_t>(r)];
      if (u < 0) continue;
      const block& routine = at(r);
      std::string name = quoted(routine.label_name());
      int width = static_cast<int>(routine.label_name().size()) - (routine.label_column - 1);
      if (!g_.optimistic_returns(r) && !endless_recursion_[static_cast<size_t>(r)]) {
        add(rule_id::routine_no_end, routine.first, routine.label_column, width,
            "no `E:` can be reached from the routine " + name +
                ", so pilot never returns to "
                "the line after `U:`",
            {note_at(at(u).last, at(u).end_column, "the routine is called here")});
      }
      if (r > 0 && falls_into(r - 1)) {
        bool from_main = (out_.reached[static_cast<size_t>(r) - 1] & REACHED_MAIN) != 0;
        std::string then = from_main ? "its `E:` then ends the lesson"
                                     : "its `E:` then returns from the routine that ran into it";
        add(rule_id::fall_into_routine, routine.first, routine.label_column, width,
            "the lines above run on into the routine " + name + " without an `E:`: " + then,
            {note_at(at(u).last, at(u).end_column, "the routine is called here"),
             note_at(routine.first, 1, "put `E:` on a line of its own before " + name)});
      }
    }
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

  void check_unreachable() {
    for (int b = 0; b < g_.nodes();) {
      if (reached(b)) {
        b++;
        continue;
      }
      int last = b;
      while (last + 1 < g_.nodes() && !reached(last + 1)) last++;
      line_no first_code = 0, last_code = 0;
      int column = 1;
      for (int k = b; k <= last; k++) {
        if (at(k).first_code == 0) continue;
        if (first_code == 0) {
          first_code = at(k).first_code;
          column = at(k).first_code_column;
        }
        last_code = at(k).last_code;
      }
      if (first_code != 0) {
        std::string message = first_code == last_code
                                  ? "this line is never run"
                                  : "lines " + std::to_string(physical(first_code)) + " to " +
                                        std::to_string(physical(last_code)) + " are never run";
        add(rule_id::unreachable, first_code, column, 0, message, why_unreached(b));
      }
      b = last + 1;
    }
  }

  std::vector<finding_note> why_unreached(int b) const {
    if (b == 0) return {};
    const block& above = at(b - 1);
    if (above.condition == conditioner_kind::none && above.ends == block_end::end) {
      return {note_at(above.last, above.end_column,
                      "the `E:` above ends the lesson, or returns from a routine")};
    }
    if (above.condition == conditioner_kind::none && above.ends == block_end::jump) {
      return {note_at(above.last, above.end_column, "the `J:` above always jumps away")};
    }
    if (at(b).label != nullptr) {
      return {note_at(at(b).first, at(b).label_column,
                      "no jump that is run goes to " + quoted(at(b).label_name()))};
    }
    return {};
  }

  // How an exit from a loop is decided.
  enum class guard { always, answer, counter };

  guard guard_of(const block& b) const {
    switch (b.condition) {
      case conditioner_kind::none: return guard::always;
      case conditioner_kind::yes:
      case conditioner_kind::no: return guard::answer;
      case conditioner_kind::relation: break;
    }
    for (int i = 0; i < b.guard_count; i++) {
      int v = facts_.guards[static_cast<size_t>(b.guards_from + i)];
      auto known = facts_.variables.find(facts_.guard_names[static_cast<size_t>(v)]);
      if (known != facts_.variables.end() && known->second.by_compute) return guard::counter;
    }
    // Only variables that the answer fills, or none: nothing changes it but the answer.
    return guard::answer;
  }

  void check_loops() {
    int count = 0;
    std::vector<int> component = components(
        g_, [](edge_kind k) { return k != edge_kind::call; }, count);
    component_members groups = members(component, count);
    for (int self = 0; self < count; self++) {
      if (!reached(groups.front(self)) || !is_loop(groups, self)) continue;
      bool asks = false, exits = false, bounded = false;
      line_no ask_line = 0;
      int ask_column = 1;
      int head = groups.front(self), closing = -1;
      groups.each(self, [&](int b) {
        const block& k = at(b);
        int r = g_.callee(b);
        if (k.has_accept || (r >= 0 && accepts_[static_cast<size_t>(r)] != 0)) {
          line_no line = k.has_accept ? k.accept_line : k.last;
          int column = k.has_accept ? k.accept_column : k.end_column;
          if (!asks || line < ask_line) {
            ask_line = line;
            ask_column = column;
          }
          asks = true;
        }
        if (k.ends == block_end::jump) closing = b;
        bool leaves = k.ends == block_end::end && k.condition != conditioner_kind::none;
        if (r >= 0 && !g_.returns(r)) leaves = true;  // the routine goes on elsewhere
        g_.each_out(b, [&](const edge& e) {
          if (e.kind != edge_kind::call && g_.active(b, e) &&
              (e.to >= g_.nodes() || component[static_cast<size_t>(e.to)] != self)) {
            leaves = true;
          }
        });
        if (leaves) {
          exits = true;
          if (guard_of(k) != guard::answer) bounded = true;
        }
        return true;
      });
      if (!exits) {
        const block& k = at(closing >= 0 ? closing : head);
        add(rule_id::endless_loop, k.last, k.end_column, 0,
            "this jump closes a loop with no way out: the lesson runs round it for ever");
      } else if (asks && !bounded) {
        add(rule_id::retry_loop, ask_line, ask_column, 0,
            "this `A:` is in a loop that only a right answer can end: once the learner's input "
            "ends, pilot takes the last answer again and again, for ever",
            {note_at(
                at(head).first, 1,
                "count the tries, as in `C: #TRIES = #TRIES + 1`, and leave the loop after the "
                "last one, as in `J(#TRIES < 3): *AGAIN`")});
      }
    }
  }

  bool is_loop(const component_members& groups, int c) const {
    if (groups.size(c) > 1) return true;
    int b = groups.front(c);
    bool self = false;
    g_.each_out(b, [&](const edge& e) {
      if (e.to == b && e.kind != edge_kind::call && g_.active(b, e)) self = true;
    });
    return self;
  }

  void check_nesting() {
    int count = 0;
    std::vector<int> component = components(
        g_, [](edge_kind) { return true; }, count);
    component_members groups = members(component, count);
    // Recursion: a U: whose routine lies in its own component.
    for (int c = 0; c < count; c++) {
      groups.each(c, [&](int b) {
        int r = g_.callee(b);
        if (r < 0 || component[static_cast<size_t>(r)] != c || !reached(b)) return true;
        report_recursion(b, r);
        return false;
      });
    }
    // The most routine calls open at once on a path from a block, over components taken
    // sinks first; a recursive component counts only its way out.
    std::vector<int> depth(static_cast<size_t>(count), 0);
    struct step {
      int from = -1, to = -1;
      bool call = false;
    };
    std::vector<step> deepest(static_cast<size_t>(count));  // the first edge of a deepest path
    for (int c = 0; c < count; c++) {
      groups.each(c, [&](int b) {
        g_.each_out(b, [&](const edge& e) {
          if (e.to >= g_.nodes() || !g_.active(b, e)) return;
          int to = component[static_cast<size_t>(e.to)];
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
    int c = component[0];
    if (depth[static_cast<size_t>(c)] <= MAX_ROUTINE_DEPTH) return;
    std::vector<finding_note> calls;
    for (int open = 0;;) {
      auto [b, to, call] = deepest[static_cast<size_t>(c)];
      if (b < 0) return;
      if (call) {
        open++;
        if (open > MAX_ROUTINE_DEPTH) {
          add(rule_id::nesting_depth, at(b).last, at(b).end_column, 0,
              "this `U:` can be routine call number " + std::to_string(open) +
                  " open at once: pilot allows " + std::to_string(MAX_ROUTINE_DEPTH) +
                  " and ends the lesson with " + pilot_message(ERR_NESTING),
              calls);
          return;
        }
        calls.push_back(note_at(at(b).last, at(b).end_column,
                                "call number " + std::to_string(open) + " is open here"));
      }
      c = component[static_cast<size_t>(to)];
    }
  }

  void report_recursion(int u, int r) {
    std::string name = quoted(at(r).label_name());
    if (!g_.returns(r)) {
      endless_recursion_[static_cast<size_t>(r)] = true;  // said here, not as a routine with no E:
      add(rule_id::nesting_depth, at(u).last, at(u).end_column, 0,
          "every call of " + name + " calls it again before an `E:` can end it: call number " +
              std::to_string(MAX_ROUTINE_DEPTH + 1) + " ends the lesson with " +
              pilot_message(ERR_NESTING));
    } else {
      add(rule_id::recursion, at(u).last, at(u).end_column, 0,
          name + " calls itself: pilot allows " + std::to_string(MAX_ROUTINE_DEPTH) +
              " routine calls open at once, so its condition must stop it before that");
    }
  }

  const lesson_facts& facts_;
  const rule_set& rules_;
  lesson_graph g_;
  flow_facts& out_;
  std::vector<uint8_t> accepts_, matches_;
  std::vector<bool> endless_recursion_;  // per block: a routine that calls itself for ever
};

}  // namespace

flow_facts walk_flow(const lesson_facts& facts, const rule_set& rules) {
  flow_facts out;
  flow_walker walker(facts, rules, out);
  walker.walk();
  return out;
}

}  // namespace pilot::check
