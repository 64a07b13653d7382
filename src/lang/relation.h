// src/lang/relation.h: conditioners in parentheses, such as "(#A+1 >= 10)".
#ifndef PILOT_LANG_RELATION_H
#define PILOT_LANG_RELATION_H

#include <string>

#include "state/run_state.h"

// Splits a condition text (from its "(" to the end of the operand) into the left text, the
// operator and the right text, blanks dropped and the right text's last character removed.
// False after reporting error 19, or when a fatal error stopped the run.
bool split_relation(run_state& run, const char* condition, std::string& left, std::string& op,
                    std::string& right);

// 1 when the condition holds, 0 when it does not or cannot be evaluated (after a report).
int eval_relation(run_state& run, const char* condition);

#endif  // PILOT_LANG_RELATION_H
