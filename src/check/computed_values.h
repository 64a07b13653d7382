// src/check/computed_values.h: what the lesson's `#` variables can hold when every answer a
// learner types is one number: an answer's variable holds it, and a variable that C: lines
// compute holds what their expressions give, pilot's way (16 bits that wrap round), from the
// answers, the numbers and other such variables. Each C: of a variable counts, wherever it
// stands: a variable holds one of their values.
//
// The first reading keeps every C: #NAME = ... line's expression as a tree, compactly, within
// MAX_COMPUTED_NODES nodes in all; a variable beyond that, computed by more than
// MAX_DEFINITIONS lines, by an expression pilot cannot work out, from itself, or also by A:,
// is one whose values are not known.
#ifndef PILOT_CHECK_COMPUTED_VALUES_H
#define PILOT_CHECK_COMPUTED_VALUES_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/limits.h"
#include "check/expression_walk.h"

namespace pilot::check {

constexpr int MAX_DEFINITIONS = 4;
constexpr size_t MAX_COMPUTED_NODES = size_t{1} << 18;
// The values a variable may hold for one answer: one per C: line, at most this many in all.
constexpr size_t MAX_VALUES = 8;
// The expressions' nodes worked out in all, over the lesson, beyond which variables that C:
// lines compute count as unknown: time stays linear in the lesson.
constexpr long MAX_VALUE_STEPS = 20000000;
// Computed variables computed from computed variables, this many deep at most.
constexpr int MAX_COMPUTED_DEPTH = 16;

// A C: line that computes a variable: where it stands, and its tree.
struct definition {
  line_no line = 0;    // pilot's number of the line
  int column = 1;      // of the expression's first token
  int root = -1;       // in computed_values::nodes
  bool always = true;  // the C: has no conditioner
  bool zero = false;   // its expression is the number 0
};

class computed_values {
 public:
  // The expression a C: #NAME = line gives `name`; `always` when the C: has no conditioner.
  void define(const std::string& name, const expression_walk& walk, line_no line, int column,
              bool always);

  // Every C: line of a variable, in order of their lines; null when it has none, or its lines
  // are not all known (see above).
  const std::vector<definition>* definitions_of(std::string_view name) const;

  // One combination of the values of an expression's variables.
  struct values_of {
    std::vector<std::string> answers;  // the answers' variables the values come from
    std::vector<std::pair<std::string, definition>> computed;  // each computed variable used
  };
  // The smallest answer from 0 to `most` for which the expression loses its value (it passes
  // the 16 bits), its variables taking the values of `is_answer` (which names the variables
  // only A: fills) or that C: lines compute; -1 when none does, or a value is not known.
  // `wrapped` and `exact` get what the expression gives then, and `from` the variables it
  // went through.
  enum class kind { answer, computed, other };
  using kind_of = std::function<kind(std::string_view name)>;
  int smallest_losing_answer(const expression_walk& walk, int most, const kind_of& kinds,
                             int16_t& wrapped, int64_t& exact, values_of& from) const;

 private:
  struct node {
    expr_op op = expr_op::number;
    int16_t value = 0;
    int left = -1, right = -1;
    int variable = -1;  // of a variable: its id
  };
  struct variable {
    std::string name;
    std::vector<definition> definitions;
    bool unknown = false;  // computed in a way whose values cannot be known
    // While answers are worked out: how far this variable is known, and its values for the
    // answer `stamp` stands for.
    mutable uint8_t state = 0;  // not looked at yet, being looked at, an answer, computed, unknown
    mutable long stamp = -1;
    mutable std::vector<int16_t> values;
  };

  int id_of(std::string_view name);
  int find(std::string_view name) const;
  int copy_tree(const expression_walk& walk, int n);
  uint8_t classify(int id, const kind_of& kinds, int depth) const;
  bool values_at(int id, int x, std::vector<int16_t>& out) const;
  bool evaluate(int n, int x, std::vector<int16_t>& out) const;

  std::unordered_map<std::string, int> ids_;
  std::vector<variable> variables_;
  std::vector<node> nodes_;
  // The work of the second reading: the answer being tried, and the steps taken in all.
  mutable long stamp_ = 0;
  mutable long steps_ = 0;
};

}  // namespace pilot::check

#endif  // PILOT_CHECK_COMPUTED_VALUES_H
