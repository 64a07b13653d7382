// src/check/lesson_context.cpp: the whole lesson as the rules of a line see it.
#include "check/lesson_context.h"

#include <algorithm>

#include "check/wording.h"

namespace pilot::check {

namespace {

// The key under which two variable names count as the same loosely: case and sigil dropped.
std::string loose_variable(const std::string& name) { return ascii_lower(name.substr(1)); }

}  // namespace

lesson_context::lesson_context(const lesson_facts& f, const flow_facts& w, flow_findings& wf)
    : facts(f), flow(w), walk_findings(wf), variables(f), labels(f) {}

std::string lesson_context::similar_variable(const std::string& name) const {
  if (name.size() < 2) return {};
  if (!loose_names_made_) {  // at the first question: most lessons never ask
    loose_names_made_ = true;
    for (const auto& [known, entry] : facts.variables) {
      if (!entry.created()) continue;
      auto [at, added] = by_loose_name_.try_emplace(loose_variable(known), known);
      if (!added && known < at->second) at->second = known;  // the same whatever the order
    }
  }
  auto at = by_loose_name_.find(loose_variable(name));
  return at == by_loose_name_.end() ? std::string() : at->second;
}

size_t lesson_context::block_of(line_no line) const {
  const std::deque<block>& blocks = facts.blocks;
  auto at = std::upper_bound(blocks.begin(), blocks.end(), line,
                             [](line_no l, const block& b) { return l < b.first; });
  return static_cast<size_t>(at - blocks.begin()) - 1;
}

namespace {

// What a block's own C: lines leave in a variable at a place: nothing of theirs, 0 (from a
// C: #NAME = 0, which may have run), or another value for certain.
enum class held { untouched, zero, other };

struct block_effect {
  held state = held::untouched;
  line_no zero_line = 0;
  bool certain = false;  // 0 whichever way the block's lines are taken
};

// The C: lines of the block before `before` (all of them when it is 0), in order.
block_effect effect_of(const std::vector<definition>& definitions,
                       const std::vector<size_t>& blocks, size_t b, line_no before) {
  block_effect e;
  for (size_t i = 0; i < definitions.size(); i++) {
    const definition& d = definitions[i];
    if (blocks[i] != b || (before != 0 && d.line >= before)) continue;
    if (d.zero) {
      e.state = held::zero;
      e.zero_line = d.line;
      e.certain = d.always;
    } else if (d.always) {
      e.state = held::other;
    } else {
      e.certain = false;  // it may be set otherwise
    }
  }
  return e;
}

}  // namespace

line_no lesson_context::zero_from(const std::string& name, line_no line, bool& always) const {
  always = false;
  const std::vector<definition>* definitions = facts.computed.definitions_of(name);
  if (definitions == nullptr || std::none_of(definitions->begin(), definitions->end(),
                                             [](const definition& d) { return d.zero; })) {
    return 0;
  }
  size_t use = block_of(line);
  if (flow.reached[use] == 0) return 0;
  std::vector<size_t> blocks;
  for (const definition& d : *definitions) blocks.push_back(block_of(d.line));
  block_effect here = effect_of(*definitions, blocks, use, line);
  if (here.state == held::zero) {
    always = here.certain;
    return here.zero_line;
  }
  if (here.state == held::other) return 0;
  // Coming into the block: from a block that leaves 0, along falling through, jumps and calls
  // (not past a U:, whose routine may set it), through blocks that do not set it otherwise.
  std::string key = name + '\n' + std::to_string(use);
  auto known = zero_answers_.find(key);
  if (known != zero_answers_.end()) return known->second;
  if (!graph_) {
    graph_ = std::make_unique<lesson_graph>(facts);
    graph_->find_returns();
  }
  const lesson_graph& g = *graph_;
  long budget = ZERO_STEPS_AT_LEAST + ZERO_STEPS_PER_BLOCK * g.nodes();
  std::vector<line_no> from(static_cast<size_t>(g.nodes()), 0);  // the zero it carries
  std::vector<int> work;
  for (size_t i = 0; i < definitions->size(); i++) {
    block_effect e = effect_of(*definitions, blocks, blocks[i], 0);
    if (e.state != held::zero || from[blocks[i]] != 0) continue;
    from[blocks[i]] = e.zero_line;
    work.push_back(static_cast<int>(blocks[i]));
  }
  // A block whose J:, U: or E: tests the variable in a condition may be what guards it: the
  // ways out of it are not followed.
  auto guards = [&](int b) {
    const block& k = facts.blocks[static_cast<size_t>(b)];
    for (int i = 0; i < k.guard_count; i++) {
      int v = facts.guards[static_cast<size_t>(k.guards_from + i)];
      if (facts.guard_names[static_cast<size_t>(v)] == name) return true;
    }
    return false;
  };
  line_no answer = 0;
  for (size_t i = 0; i < work.size() && answer == 0 && zero_steps_ < budget; i++) {
    int b = work[i];
    if (guards(b)) continue;
    line_no zero = from[static_cast<size_t>(b)];
    g.each_out(b, [&](const edge& e) {
      zero_steps_++;
      if (e.kind == edge_kind::summary || !g.active(b, e) || e.to >= g.nodes()) return;
      size_t to = static_cast<size_t>(e.to);
      if (to == use && answer == 0) answer = zero;
      if (from[to] != 0) return;
      from[to] = zero;
      if (effect_of(*definitions, blocks, to, 0).state == held::untouched) work.push_back(e.to);
    });
  }
  zero_answers_.emplace(std::move(key), answer);
  return answer;
}

}  // namespace pilot::check
