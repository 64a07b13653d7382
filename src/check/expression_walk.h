// src/check/expression_walk.h: an expression read as the interpreter's evaluator reads it
// (src/lang/eval.cpp), without running anything: the same tokens taken in the same order,
// the same per-line error latch, numbers worked out where no variable is involved.
//
// It predicts which error the interpreter reports first on the expression, or whether it ends
// the run there. A variable's value is unknown, and is taken as not 0 where a division needs
// it. The differential test beside it runs both on the same texts.
#ifndef PILOT_CHECK_EXPRESSION_WALK_H
#define PILOT_CHECK_EXPRESSION_WALK_H

#include <cstdint>
#include <string>
#include <vector>

#include "base/limits.h"
#include "base/scanner.h"

namespace pilot::check {

// Tells whether a variable is ever created by the lesson; a reference to one that is not is
// an error the interpreter will report.
class variable_oracle {
 public:
  virtual ~variable_oracle() = default;
  virtual bool is_created(const std::string& name) const = 0;
};

// Something worth a warning that the evaluator takes without a report.
enum class quiet_kind {
  minus_variable,  // "-#N": the minus negates the next token read as a number, giving 0
  not_a_number,    // a word that is not a whole number, counted as its leading digits or 0
  too_large,       // a number of digits beyond 16 bits, which wraps round as it is read
};

struct quiet_point {
  quiet_kind kind;
  int at;             // where the token begins in the scanned text
  std::string token;  // the word (for minus_variable: the variable)
  int16_t value;      // what it counts as
  int minus_at = -1;  // for minus_variable: where the minus stands
};

// What an expression is made of, as the evaluator groups it: numbers and "#" variables joined
// by the four operations, "*" and "/" before "+" and "-", each from left to right.
enum class expr_op : uint8_t { number, variable, add, subtract, multiply, divide };

struct expr_node {
  expr_op op = expr_op::number;
  int16_t value = 0;                    // of a number (a minus in front included)
  char name[MAX_TOKEN_CHARS + 1] = {};  // of a variable: no text of its own to allocate
  int left = -1, right = -1;            // the operands of an operation, by their places in the tree
  int at = 0, end = 0;                  // the text it spans, parentheses around it included
  bool grouped = false;                 // written in parentheses
};

struct variable_use {
  std::string name;  // "#" and the rest of the token
  int at;
};

struct expression_walk {
  // The first expression error the interpreter reports: 0, or ERR_PARENTHESIS,
  // ERR_BAD_EXPRESSION, ERR_STRING_IN_NUMERIC, ERR_UNDEFINED_VARIABLE (a variable the lesson
  // never creates).
  int error = 0;
  int error_at = -1;        // where its token begins in the scanned text (or the end)
  std::string error_token;  // that token, when there is one
  // A fatal error, which ends the run there: 0, ERR_NAME_TOO_LONG or ERR_DIVIDE_BY_ZERO.
  int fatal = 0;
  int fatal_at = -1;
  std::string fatal_token;   // the word's first characters, for a word too long
  int errors = 0;            // expression errors counted, as the latch counts them
  bool value_known = false;  // no variable in it, and no error: `value` is what it gives
  int16_t value = 0;
  std::vector<variable_use> variables;  // every "#" token read as a variable
  std::vector<quiet_point> quiet;
  // The expression as a tree, when the walk met no error: nodes[root] is the whole of it.
  std::vector<expr_node> nodes;
  int root = -1;
};

// Walks one expression from where the scanner stands, to its end (as eval_expression does);
// `with_tree` builds its tree too.
expression_walk walk_expression(scanner& s, const variable_oracle* variables,
                                bool with_tree = true);

}  // namespace pilot::check

#endif  // PILOT_CHECK_EXPRESSION_WALK_H
