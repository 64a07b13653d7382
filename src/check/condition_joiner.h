// src/check/condition_joiner.h: a word in a conditioner that joins or negates conditions in
// other languages (AND, OR, NOT, && or ||), which pilot's conditions do not have, and the
// lines that do what such a conditioner means.
#ifndef PILOT_CHECK_CONDITION_JOINER_H
#define PILOT_CHECK_CONDITION_JOINER_H

#include <string>
#include <vector>

#include "base/statement.h"

namespace pilot::check {

enum class joiner_kind { none, both, either, negate };

struct condition_joiner {
  joiner_kind kind = joiner_kind::none;
  std::string word;  // as written: "AND", "and", "&&"
  int at = 0;        // where it begins in the operand
  int end = 0;       // where it ends
};

// The first such word between the letter of an instruction and its colon, or one of kind
// none. Only an instruction with a conditioner (Y, N or a condition in parentheses) has one.
condition_joiner find_condition_joiner(const statement& st);

// The lines, without the conditioner's word, that do what the line means: for "both", a jump
// past the second line unless the first condition holds, the second line, and the label line
// jumped to (named `label`); for "either", one line for each condition; for "negate", the
// line with the opposite comparison. Empty when the conditions are not simple enough to turn.
std::vector<std::string> lines_without_joiner(const statement& st, const condition_joiner& j,
                                              const std::string& label);

// The opposite of a comparison "LEFT OP RIGHT" (`#A <= 4` for `#A > 4`), or of a conditioner
// "Y" or "N"; empty when it has no operator to turn.
std::string opposite_condition(const std::string& condition);

}  // namespace pilot::check

#endif  // PILOT_CHECK_CONDITION_JOINER_H
