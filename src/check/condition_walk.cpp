// src/check/condition_walk.cpp: a relational condition, read without being evaluated.
#include "check/condition_walk.h"

#include <string>

#include "base/scanner.h"

namespace pilot::check {

namespace {

// Splits a condition into two sides and walks each as an expression, stopping at the first step
// that fails. The flags in the result tell how far it came, so a field of a later step means
// nothing until its flag is set. The place functions then map an index in a side's text back to
// the condition.
expression_walk walk_side(const relation_side& side, const variable_oracle* variables,
                          bool with_tree) {
  scanner s{side.c_str()};
  return walk_expression(s, variables, with_tree);
}

bool usable(const expression_walk& side) { return side.errors == 0 && side.fatal == 0; }

// An index outside the side's text, negative ones included, maps to `end`.
int place(const std::vector<int>& at_of, int at, int end) {
  if (at >= 0 && static_cast<size_t>(at) < at_of.size()) return at_of[static_cast<size_t>(at)];
  return end;
}

}  // namespace

condition_walk walk_condition(const char* condition, const variable_oracle* variables,
                              bool with_tree) {
  condition_walk c;
  c.split_code = split_relation_text(condition, c.split, true);
  if (c.split_code != 0) return c;
  c.left = walk_side(c.split.left, variables, with_tree);
  if (!usable(c.left)) return c;
  // A lone value such as `(#A)` ends here, with no operator to check.
  if (c.split.op.empty() && c.split.right.empty()) return c;
  c.right_walked = true;
  c.right = walk_side(c.split.right, variables, with_tree);
  if (!usable(c.right)) return c;
  c.operator_checked = true;
  c.operator_unknown = decode_relation_op(c.split.op.view()) == relation_op::unknown;
  return c;
}

int left_place(const condition_walk& c, int at) {
  int end = c.split.left_at.empty() ? c.split.left_end_at : c.split.left_at.back() + 1;
  return place(c.split.left_at, at, end);
}

int right_place(const condition_walk& c, int at) {
  int end = c.split.dropped_at >= 0 ? c.split.dropped_at : c.split.right_end_at;
  return place(c.split.right_at, at, end);
}

}  // namespace pilot::check
