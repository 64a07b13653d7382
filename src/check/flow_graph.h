// src/check/flow_graph.h: a lesson's blocks (src/check/lesson_facts.h) as a graph: its edges
// (falling through, J:, U: into its routine and, once that routine can return, on to the
// line after it), the walks along them, and its strongly connected components. Nothing here
// words a finding; every walk is linear in the blocks and their edges (at most three each).
#ifndef PILOT_CHECK_FLOW_GRAPH_H
#define PILOT_CHECK_FLOW_GRAPH_H

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "check/lesson_facts.h"

namespace pilot::check {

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
  explicit lesson_graph(const lesson_facts& facts);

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
    for (int i = first_edge(b); i < first_edge(b + 1); i++) visit(out_edge(i));
  }
  // The edges into a block; `to` names the block each comes from.
  template <class Visit>
  void each_in(int b, Visit visit) const {
    for (int i = in_.first[static_cast<size_t>(b)]; i < in_.first[static_cast<size_t>(b) + 1];
         i++) {
      visit(in_.edges[static_cast<size_t>(i)]);
    }
  }

  // Whether an E: can be reached from each block without following E: back: the least
  // answer, where a U: goes on only once its routine is known to return; and the optimistic
  // one, where every U: returns. Called once, before anything asks.
  void find_returns();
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
        int p = e.to;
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
  void build_edges();
  void fill(edge_lists& lists, const std::vector<std::pair<int, edge>>& all, bool reversed) const;
  std::vector<uint8_t> backward_to_end(bool optimistic) const;

  const std::deque<block>& blocks_;
  int nodes_ = 0;
  edge_lists out_, in_;
  std::vector<uint8_t> returns_, optimistic_returns_;
};

// The strongly connected components of the blocks along the edges whose kind `keep` accepts
// (an edge of a routine that cannot return is never taken), numbered so that every edge
// between two of them goes from a higher number to a lower one.
struct component_map {
  std::vector<int> of;  // per block: its component
  int count = 0;
  // The members of each component, in order of their blocks: component c holds
  // items[first[c]] up to items[first[c + 1]].
  std::vector<int> first;
  std::vector<int> items;

  int size(int c) const {
    return first[static_cast<size_t>(c) + 1] - first[static_cast<size_t>(c)];
  }
  int front(int c) const { return items[static_cast<size_t>(first[static_cast<size_t>(c)])]; }
  template <class Visit>  // stops when `visit` gives false
  void each(int c, Visit visit) const {
    for (int i = first[static_cast<size_t>(c)]; i < first[static_cast<size_t>(c) + 1]; i++) {
      if (!visit(items[static_cast<size_t>(i)])) return;
    }
  }
};

// `left_by_jump`, when given, marks blocks whose J: is not followed (a routine left that way
// does not call itself again through it).
enum class component_edges { all, no_calls };
component_map find_components(const lesson_graph& g, component_edges which,
                              const std::vector<uint8_t>* left_by_jump = nullptr);

}  // namespace pilot::check

#endif  // PILOT_CHECK_FLOW_GRAPH_H
