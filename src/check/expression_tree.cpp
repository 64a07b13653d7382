// src/check/expression_tree.cpp: an expression's tree worked out both ways.
#include "check/expression_tree.h"

#include <algorithm>

#include "base/number.h"

namespace pilot::check {

namespace {

// Works out an expression tree in two ways at once, in wrapping 16 bits and in clamped 64-bit
// numbers, to find where the two part. The search for a losing value first bounds the tree by
// ranges, and tries values one by one only when the ranges cannot rule a loss out. Nodes refer to
// each other by index, so a caller must pass a valid one: a failed walk has root -1.
constexpr int64_t BOUND = int64_t{1} << 62;  // exact values are held within this

int64_t held(int64_t v) { return std::clamp(v, -BOUND, BOUND); }

int64_t times(int64_t a, int64_t b) {
  if (a == 0 || b == 0) return 0;
  // Dividing the bound avoids forming a product that could overflow; zero was handled above, so
  // the divisor is not 0. 2^40 times -2^30 exceeds the bound and gives `-BOUND`.
  if ((a > 0 ? a : -a) > BOUND / (b > 0 ? b : -b)) return (a > 0) == (b > 0) ? BOUND : -BOUND;
  return a * b;
}

const expr_node& node_at(const expression_walk& walk, int node) {
  return walk.nodes[static_cast<size_t>(node)];
}

// The least and greatest exact values of a node while every variable lies in [0, most].
struct range {
  int64_t low = 0, high = 0;
  bool fits() const { return low >= INT16_MIN && high <= INT16_MAX; }
};

// False when some step of the node can leave the 16 bits for variables in [0, most].
bool stays_in_bounds(const expression_walk& walk, int node, int most, range& r) {
  const expr_node& n = node_at(walk, node);
  switch (n.op) {
    case expr_op::number: r = range{n.value, n.value}; return true;
    case expr_op::variable: r = range{0, most}; return true;
    default: break;
  }
  range a, b;
  bool inside = stays_in_bounds(walk, n.left, most, a);
  // The call stands before `&& inside` so that `b` is filled even when the left side already left
  // the bounds.
  inside = stays_in_bounds(walk, n.right, most, b) && inside;
  switch (n.op) {
    case expr_op::add: r = range{held(a.low + b.low), held(a.high + b.high)}; break;
    case expr_op::subtract: r = range{held(a.low - b.high), held(a.high - b.low)}; break;
    case expr_op::multiply: {
      // With mixed signs any corner can be the extreme: [-2, 3] times [-5, 4] gives 10, -8, -15
      // and 12, so [-15, 12].
      int64_t c[] = {times(a.low, b.low), times(a.low, b.high), times(a.high, b.low),
                     times(a.high, b.high)};
      r = range{*std::min_element(c, c + 4), *std::max_element(c, c + 4)};
      break;
    }
    default: {  // a quotient is never further from 0 than its dividend
      int64_t far = std::max(a.low < 0 ? -a.low : a.low, a.high < 0 ? -a.high : a.high);
      r = range{-far, far};
      break;
    }
  }
  return inside && r.fits();
}

}  // namespace

tree_value evaluate_tree(const expression_walk& walk, int node, const variable_values& value_of) {
  tree_value v;
  const expr_node& n = node_at(walk, node);
  switch (n.op) {
    case expr_op::number:
      v.ok = true;
      v.wrapped = n.value;
      v.exact = n.value;
      return v;
    case expr_op::variable: {
      int64_t given = 0;
      if (!value_of(n.name, given)) return v;
      v.ok = true;
      // A given 40000 wraps to -25536 here, while `exact` keeps 40000.
      v.wrapped = wrap16(static_cast<int32_t>(given));
      v.exact = given;
      return v;
    }
    default: break;
  }
  tree_value a = evaluate_tree(walk, n.left, value_of);
  tree_value b = evaluate_tree(walk, n.right, value_of);
  if (!a.ok || !b.ok) return v;
  v.ok = true;
  switch (n.op) {
    case expr_op::add:
      v.wrapped = wrap16(a.wrapped + b.wrapped);
      v.exact = held(a.exact + b.exact);
      break;
    case expr_op::subtract:
      v.wrapped = wrap16(a.wrapped - b.wrapped);
      v.exact = held(a.exact - b.exact);
      break;
    case expr_op::multiply:
      v.wrapped = wrap16(a.wrapped * b.wrapped);
      v.exact = times(a.exact, b.exact);
      break;
    default:
      // The two divisors can differ: 256 * 256 wraps to 0 but is exactly 65536, so both are
      // tested.
      if (b.wrapped == 0 || b.exact == 0) return tree_value{};  // pilot would end the run
      v.wrapped = wrap16(a.wrapped / b.wrapped);
      v.exact = a.exact / b.exact;
      break;
  }
  return v;
}

int smallest_losing_value(const expression_walk& walk, int most,
                          const std::function<bool(std::string_view)>& is_free) {
  if (walk.root < 0) return -1;
  bool any = false;  // numbers alone give what the lesson shows, wrapped or not
  for (const expr_node& n : walk.nodes) {
    if (n.op != expr_op::variable) continue;
    if (!is_free(n.name)) return -1;
    any = true;
  }
  if (!any) return -1;
  range r;
  // Ranges treat each variable as independent, so a failure here only means a loss is possible;
  // the loop decides.
  if (stays_in_bounds(walk, walk.root, most, r)) return -1;  // most expressions end here
  for (int x = 0; x <= most; x++) {
    // Every variable gets the same value: for `#A * #B`, 181 gives 32761, which fits, and 182
    // gives 33124, so 182 is returned.
    tree_value v = evaluate_tree(walk, walk.root, [x](std::string_view, int64_t& value) {
      value = x;
      return true;
    });
    if (v.lost()) return x;
  }
  return -1;
}

bool holds_variable(const expression_walk& walk, int node) {
  const expr_node& n = node_at(walk, node);
  if (n.op == expr_op::variable) return true;
  // Leaves must return before the recursion, as their operands are -1.
  if (n.op == expr_op::number) return false;
  return holds_variable(walk, n.left) || holds_variable(walk, n.right);
}

}  // namespace pilot::check
