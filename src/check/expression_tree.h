// src/check/expression_tree.h: the tree of an expression (src/check/expression_walk.h) worked
// out for given values of its variables: as pilot works it out, in 16 bits that wrap round,
// and as the author means it, in whole numbers without a bound.
#ifndef PILOT_CHECK_EXPRESSION_TREE_H
#define PILOT_CHECK_EXPRESSION_TREE_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "check/expression_walk.h"

namespace pilot::check {

struct tree_value {
  bool ok = false;      // false: a division by 0, or a variable with no value given
  int16_t wrapped = 0;  // what pilot gives
  int64_t exact = 0;    // what the numbers give (held within +-2^62)
  bool lost() const { return ok && exact != wrapped; }
};

// The value of node `node`, each variable taking what `value_of` gives (false: no value).
using variable_values = std::function<bool(std::string_view name, int64_t& value)>;
tree_value evaluate_tree(const expression_walk& walk, int node, const variable_values& value_of);

// The smallest value from 0 to `most` that, given to every variable of the tree, makes the
// numbers pass the 16 bits, so that pilot's result differs from the true one; -1 when none
// does, when the tree holds no variable, or when one is not among those `is_free` names.
int smallest_losing_value(const expression_walk& walk, int most,
                          const std::function<bool(std::string_view)>& is_free);

// Whether a node, or a node within it, is a variable.
bool holds_variable(const expression_walk& walk, int node);

}  // namespace pilot::check

#endif  // PILOT_CHECK_EXPRESSION_TREE_H
