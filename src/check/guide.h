// src/check/guide.h: the guide (docs/language.md), built into the library, and the parts of it
// that tools show beside a lesson: a rule's explanation, the line about an instruction or a
// conditioner. The guide is the one text of these; nothing here words them again.
#ifndef PILOT_CHECK_GUIDE_H
#define PILOT_CHECK_GUIDE_H

#include <string>
#include <string_view>

#include "check/rules.h"

namespace pilot::check {

// The whole guide, as it was when the library was built.
std::string_view guide_text();

// A rule's section of the guide (the heading "#### RULE"): its paragraphs before its first
// example, and that example's lesson. Both empty when the guide has no such section.
struct rule_guide {
  std::string explanation;
  std::string example;
};
rule_guide explain_rule(rule_id id);

// The guide's line about what a line's first character makes of it (T, A, M, C, J, U, E, R in
// upper case, "*" and ":"), from its table of instructions, as "`J: *LABEL`: jumps to a label
// line"; empty for any other character.
std::string instruction_summary(char letter);

// The guide's line about a conditioner ("Y", "N" or "("), from its table of conditioners, as
// "`Y`, as in `TY:`: the instruction is carried out when the last `M:` found a keyword"; empty
// for any other character.
std::string conditioner_summary(char conditioner);

}  // namespace pilot::check

#endif  // PILOT_CHECK_GUIDE_H
