// src/check/computed_values.cpp: the values of computed variables, for one answer at a time.
#include "check/computed_values.h"

#include <algorithm>

#include "base/number.h"
#include "check/expression_tree.h"

namespace pilot::check {

namespace {

// Works out which 16-bit values computed variables can hold when the answer is x, and finds the
// smallest x at which an expression loses its exact result. define copies expressions into one
// shared node array, with variables as ids. smallest_losing_answer has classify sort the
// variables, gets their values from values_at and evaluate, and tries the combinations.
// Definitions must all be in before the first search, because define does not reset the state that
// classify stores. Passing a limit means giving up, not guessing.
enum : uint8_t { NOT_SEEN, SEEING, ANSWER, COMPUTED, UNKNOWN };

// Combinations of values are tried up to this many for one expression.
constexpr size_t MAX_COMBINATIONS = 64;

void add_value(std::vector<int16_t>& values, int16_t v) {
  if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
}

}  // namespace

int computed_values::id_of(std::string_view name) {
  auto [at, added] = ids_.try_emplace(std::string(name), static_cast<int>(variables_.size()));
  if (added) {
    variables_.emplace_back();
    variables_.back().name = std::string(name);
  }
  return at->second;
}

// Children are stored before their parent, whose index is returned: in an empty array, a variable
// plus 1 puts the two at 0 and 1 and the sum at 2. Any node but a number or a variable must have
// both children.
int computed_values::copy_tree(const expression_walk& walk, int n) {
  const expr_node& from = walk.nodes[static_cast<size_t>(n)];
  node to;
  to.op = from.op;
  to.value = from.value;
  if (from.op == expr_op::variable) to.variable = id_of(from.name);
  if (from.op != expr_op::number && from.op != expr_op::variable) {
    to.left = copy_tree(walk, from.left);
    to.right = copy_tree(walk, from.right);
  }
  nodes_.push_back(to);
  return static_cast<int>(nodes_.size()) - 1;
}

// Null covers three cases: a name never met, a variable given up as unknown, and one that
// expressions read but nothing defines.
const std::vector<definition>* computed_values::definitions_of(std::string_view name) const {
  int id = find(name);
  if (id < 0) return nullptr;
  const variable& v = variables_[static_cast<size_t>(id)];
  return v.unknown || v.definitions.empty() ? nullptr : &v.definitions;
}

int computed_values::find(std::string_view name) const {
  auto at = ids_.find(std::string(name));
  return at == ids_.end() ? -1 : at->second;
}

void computed_values::define(const std::string& name, const expression_walk& walk, line_no line,
                             int column, bool always) {
  int id = id_of(name);
  variable& v = variables_[static_cast<size_t>(id)];
  // Unknown is final: a later definition cannot undo it, since one value that cannot be worked out
  // spoils the whole set.
  if (v.unknown) return;
  // No tree, one definition too many or too many nodes in all makes the variable unknown. The list
  // is cleared because a part of it would pass for the full set.
  if (walk.root < 0 || v.definitions.size() >= static_cast<size_t>(MAX_DEFINITIONS) ||
      nodes_.size() + walk.nodes.size() > MAX_COMPUTED_NODES) {
    v.unknown = true;
    v.definitions.clear();
    return;
  }
  int root = copy_tree(walk, walk.root);
  const node& top = nodes_[static_cast<size_t>(root)];
  bool zero = top.op == expr_op::number && top.value == 0;
  // Looked up again instead of using v: copy_tree may have added variables, which can move the
  // entries.
  variables_[static_cast<size_t>(id)].definitions.push_back(
      definition{line, column, root, always, zero});
}

// A stored state is returned at once, so a variable is walked only once. One unknown variable
// anywhere below makes the result UNKNOWN; COMPUTED therefore promises values_at a chain without
// loops.
uint8_t computed_values::classify(int id, const kind_of& kinds, int depth) const {
  const variable& v = variables_[static_cast<size_t>(id)];
  if (v.state == SEEING) return UNKNOWN;  // computed from itself
  if (v.state != NOT_SEEN) return v.state;
  kind k = kinds(v.name);
  if (k == kind::answer) return v.state = ANSWER;
  if (k != kind::computed || v.unknown || v.definitions.empty() || depth > MAX_COMPUTED_DEPTH) {
    return v.state = UNKNOWN;
  }
  // Set before the descent: with A computed from B and B from A, coming back to A finds SEEING,
  // and both end as UNKNOWN.
  v.state = SEEING;
  uint8_t result = COMPUTED;
  // Every variable its expressions read.
  for (const definition& d : variables_[static_cast<size_t>(id)].definitions) {
    std::vector<int> work{d.root};
    while (!work.empty() && result == COMPUTED) {
      const node n = nodes_[static_cast<size_t>(work.back())];
      work.pop_back();
      if (n.op == expr_op::variable) {
        if (classify(n.variable, kinds, depth + 1) == UNKNOWN) result = UNKNOWN;
      } else if (n.op != expr_op::number) {
        work.push_back(n.left);
        work.push_back(n.right);
      }
    }
  }
  variables_[static_cast<size_t>(id)].state = result;
  return result;
}

bool computed_values::evaluate(int n, int x, std::vector<int16_t>& out) const {
  out.clear();
  if (++steps_ > MAX_VALUE_STEPS) return false;
  const node& at = nodes_[static_cast<size_t>(n)];
  switch (at.op) {
    case expr_op::number: out.push_back(at.value); return true;
    case expr_op::variable: return values_at(at.variable, x, out);
    default: break;
  }
  std::vector<int16_t> a, b;
  if (!evaluate(at.left, x, a) || !evaluate(at.right, x, b)) return false;
  const node& op = nodes_[static_cast<size_t>(n)];
  // Each left value meets each right one: {1, 2} + {10, 20} gives 11, 21, 12, 22. The arithmetic
  // is done in int, where even -32768 * -32768 = 1073741824 fits, before wrap16 narrows it.
  for (int16_t l : a) {
    for (int16_t r : b) {
      switch (op.op) {
        case expr_op::add: add_value(out, wrap16(l + r)); break;
        case expr_op::subtract: add_value(out, wrap16(l - r)); break;
        case expr_op::multiply: add_value(out, wrap16(l * r)); break;
        default:
          // A zero divisor adds no value, so out can be empty although the call succeeds;
          // smallest_losing_answer gives up on an empty set.
          if (r != 0) add_value(out, wrap16(l / r));  // else pilot ends the run there
          break;
      }
      if (out.size() > MAX_VALUES) return false;
    }
  }
  return true;
}

bool computed_values::values_at(int id, int x, std::vector<int16_t>& out) const {
  if (id < 0) {  // an answer no C: line reads
    out.assign(1, static_cast<int16_t>(x));
    return true;
  }
  const variable& v = variables_[static_cast<size_t>(id)];
  if (v.state == ANSWER) {
    out.assign(1, static_cast<int16_t>(x));
    return true;
  }
  // Stored values count for the current answer only: the search raises stamp_ for each x, which
  // makes older ones stale without clearing them.
  if (v.stamp == stamp_) {
    out = v.values;
    return true;
  }
  std::vector<int16_t> all, one;
  size_t count = v.definitions.size();
  for (size_t i = 0; i < count; i++) {
    int root = variables_[static_cast<size_t>(id)].definitions[i].root;
    if (!evaluate(root, x, one)) return false;
    for (int16_t value : one) add_value(all, value);
    if (all.size() > MAX_VALUES) return false;
  }
  const variable& w = variables_[static_cast<size_t>(id)];
  w.stamp = stamp_;
  w.values = all;
  out = std::move(all);
  return true;
}

// Tries x from 0 up to most, so the first hit is the smallest. -1 means either that no answer
// loses or that it could not be worked out; wrapped, exact and from are set only on a hit.
int computed_values::smallest_losing_answer(const expression_walk& walk, int most,
                                            const kind_of& kinds, int16_t& wrapped, int64_t& exact,
                                            values_of& from) const {
  if (walk.root < 0 || steps_ > MAX_VALUE_STEPS) return -1;
  // The expression's variables, each once, and what each is.
  std::vector<std::string_view> names;
  std::vector<int> ids;  // -1 for an answer that no C: line reads
  bool computed = false;
  for (const expr_node& n : walk.nodes) {
    if (n.op != expr_op::variable) continue;
    std::string_view name(n.name);
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    int id = find(name);
    uint8_t state = UNKNOWN;
    if (id >= 0) {
      state = classify(id, kinds, 0);
    } else if (kinds(name) == kind::answer) {
      state = ANSWER;
    }
    if (state == UNKNOWN) return -1;
    computed = computed || state == COMPUTED;
    names.push_back(name);
    ids.push_back(id);
  }
  if (!computed) return -1;  // answers alone: the rule works them out as it always has
  std::vector<std::vector<int16_t>> values(ids.size());
  for (int x = 0; x <= most; x++) {
    stamp_++;
    size_t combinations = 1;
    for (size_t i = 0; i < ids.size(); i++) {
      // Gives up altogether instead of trying x + 1, because the skipped answer might have been
      // the smallest.
      if (!values_at(ids[i], x, values[i]) || values[i].empty()) return -1;
      combinations *= values[i].size();
      // Sets of 4, 4 and 4 values make 64 and are tried; 5, 4 and 4 make 80 and are not.
      if (combinations > MAX_COMBINATIONS) return -1;
    }
    for (size_t c = 0; c < combinations; c++) {
      // The c-th combination: one value of each variable.
      std::vector<int16_t> chosen(ids.size());
      // Reads c as a number with one digit for each variable. With sets of 2 and 3 values, c = 3
      // gives 3 % 2 = 1 and leaves 1, then 1 % 3 = 1: the second value of both.
      for (size_t i = 0, rest = c; i < ids.size(); i++) {
        chosen[i] = values[i][rest % values[i].size()];
        rest /= values[i].size();
      }
      tree_value v = evaluate_tree(walk, walk.root, [&](std::string_view name, int64_t& value) {
        size_t i = static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
        value = chosen[i];
        return true;
      });
      if (!v.lost()) continue;
      wrapped = v.wrapped;
      exact = v.exact;
      from = values_of();
      // The answers and the computed variables the values came from, in order of the
      // expression, then of what they are computed from.
      std::vector<int> work, seen;
      for (size_t i = 0; i < ids.size(); i++) {
        if (ids[i] < 0) from.answers.emplace_back(names[i]);
      }
      // Pushed from last to first so that the stack hands back the first variable first; inner is
      // added in reverse below for the same reason.
      for (size_t i = ids.size(); i-- > 0;) {
        if (ids[i] >= 0) work.push_back(ids[i]);
      }
      while (!work.empty()) {
        int id = work.back();
        work.pop_back();
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        const variable& var = variables_[static_cast<size_t>(id)];
        if (var.state == ANSWER) {
          if (std::find(from.answers.begin(), from.answers.end(), var.name) == from.answers.end()) {
            from.answers.push_back(var.name);
          }
          continue;
        }
        from.computed.emplace_back(var.name, var.definitions.front());
        std::vector<int> inner;
        for (const definition& d : var.definitions) {
          std::vector<int> nodes{d.root};
          while (!nodes.empty()) {
            const node& n = nodes_[static_cast<size_t>(nodes.back())];
            nodes.pop_back();
            if (n.op == expr_op::variable) {
              inner.push_back(n.variable);
            } else if (n.op != expr_op::number) {
              nodes.push_back(n.right);
              nodes.push_back(n.left);
            }
          }
        }
        work.insert(work.end(), inner.rbegin(), inner.rend());
      }
      return x;
    }
  }
  return -1;
}

}  // namespace pilot::check
