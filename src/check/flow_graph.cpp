// src/check/flow_graph.cpp: the edges of a lesson's blocks, and its components.
#include "check/flow_graph.h"

namespace pilot::check {

// Builds the edges of a lesson's blocks, forwards and reversed, while the graph is constructed,
// and holds the walks that use them. The blocks are held by reference, so the facts must outlive
// the graph. find_returns() walks the reversed edges and decides which summary edges count as
// taken; find_components() asks active() about that, so it must run after find_returns(). Node
// numbers are block numbers, and the number after the last block stands for the end of the lesson.
lesson_graph::lesson_graph(const lesson_facts& facts) : blocks_(facts.blocks) {
  nodes_ = static_cast<int>(blocks_.size());
  build_edges();
}

// A conditional U: in block 4 that calls block 9 gives three edges: 4 to 9 as call, 4 to 5 as
// summary, and 4 to 5 as normal for the condition that fails. An unresolved target gives no edge
// of its own, and from the last block `next` is the end node.
void lesson_graph::build_edges() {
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

void lesson_graph::fill(edge_lists& lists, const std::vector<std::pair<int, edge>>& all,
                        bool reversed) const {
  // A counting sort by node. The two extra entries are for the end node and the closing bound.
  // With two blocks and edges 0-1, 0-2 and 1-2, `first` becomes 0, 2, 3, 3 forwards and 0, 0, 1, 3
  // reversed.
  lists.first.assign(static_cast<size_t>(nodes_) + 2, 0);
  for (const auto& [from, e] : all) lists.first[static_cast<size_t>(reversed ? e.to : from) + 1]++;
  for (size_t i = 1; i < lists.first.size(); i++) lists.first[i] += lists.first[i - 1];
  lists.edges.resize(all.size());
  std::vector<int> fill_at(lists.first.begin(), lists.first.end() - 1);
  for (const auto& [from, e] : all) {
    int node = reversed ? e.to : from;
    lists.edges[static_cast<size_t>(fill_at[static_cast<size_t>(node)]++)] =
        edge{reversed ? from : e.to, e.kind};
  }
}

// The two answers differ for a routine whose block 5 always calls itself and whose block 6 is E:.
// Block 5 is marked only in the optimistic walk.
void lesson_graph::find_returns() {
  returns_ = backward_to_end(false);
  optimistic_returns_ = backward_to_end(true);
}

// Marks the blocks from which an E: can be reached: backwards along falling through and
// jumps, and across a U: once its routine returns (or always).
std::vector<uint8_t> lesson_graph::backward_to_end(bool optimistic) const {
  // The extra slot belongs to the end node and stays 0, so running off the lesson does not count
  // as returning. It also keeps the look at p + 1 below in bounds for the last block.
  std::vector<uint8_t> marked(static_cast<size_t>(nodes_) + 1, 0);
  std::vector<int> work;
  for (int b = 0; b < nodes_; b++) {
    if (at(b).ends == block_end::end) mark(marked, work, b);
  }
  while (!work.empty()) {
    int n = work.back();
    work.pop_back();
    each_in(n, [&](const edge& e) {
      int p = e.to;
      switch (e.kind) {
        case edge_kind::normal: mark(marked, work, p); break;
        // A U: needs both its routine and the line after it marked. Either may be marked last, so
        // both edge kinds test the other half.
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

// Tarjan's algorithm, without recursion.
component_map find_components(const lesson_graph& g, component_edges which,
                              const std::vector<uint8_t>* left_by_jump) {
  auto keep = [which](edge_kind k) {
    return which == component_edges::all || k != edge_kind::call;
  };
  size_t n = static_cast<size_t>(g.nodes());
  component_map m;
  std::vector<int> index(n, -1), low(n, 0);
  m.of.assign(n, -1);
  std::vector<uint8_t> on_stack(n, 0);
  std::vector<int> stack;
  struct frame {
    int node;
    int edge;  // the next of its edges to look at
  };
  std::vector<frame> calls;
  int next_index = 0;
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
        // Advanced before enter(), which pushes onto `calls` and may move its frames.
        calls.back().edge++;
        const edge& e = g.out_edge(i);
        if (e.to >= g.nodes() || !g.active(v, e) || !keep(e.kind)) continue;
        if (left_by_jump != nullptr && (*left_by_jump)[static_cast<size_t>(v)] != 0 &&
            e.kind == edge_kind::normal && e.to == g.at(v).target) {
          continue;
        }
        int w = e.to;
        if (index[static_cast<size_t>(w)] < 0) {
          // A block off the stack already has its component and must not lower `low`.
          enter(w);
        } else if (on_stack[static_cast<size_t>(w)] != 0) {
          low[static_cast<size_t>(v)] =
              std::min(low[static_cast<size_t>(v)], index[static_cast<size_t>(w)]);
        }
        continue;
      }
      // Nothing in v's subtree reaches further back, so v and what lies above it on the stack form
      // one component. Those it leads to were numbered earlier.
      if (low[static_cast<size_t>(v)] == index[static_cast<size_t>(v)]) {
        int w;
        do {
          w = stack.back();
          stack.pop_back();
          on_stack[static_cast<size_t>(w)] = 0;
          m.of[static_cast<size_t>(w)] = m.count;
        } while (w != v);
        m.count++;
      }
      calls.pop_back();
      if (!calls.empty()) {
        int u = calls.back().node;
        low[static_cast<size_t>(u)] =
            std::min(low[static_cast<size_t>(u)], low[static_cast<size_t>(v)]);
      }
    }
  }
  // Groups the blocks by component: `of` 1, 0, 1 gives `first` 0, 1, 3 and `items` 1, 0, 2.
  m.first.assign(static_cast<size_t>(m.count) + 1, 0);
  for (int c : m.of) m.first[static_cast<size_t>(c) + 1]++;
  for (size_t i = 1; i < m.first.size(); i++) m.first[i] += m.first[i - 1];
  m.items.resize(n);
  std::vector<int> at(m.first.begin(), m.first.end() - 1);
  for (size_t b = 0; b < n; b++) {
    m.items[static_cast<size_t>(at[static_cast<size_t>(m.of[b])]++)] = static_cast<int>(b);
  }
  return m;
}

}  // namespace pilot::check
