// expr/relation.h: conditioners in parentheses, such as "(#A+1 >= 10)".
#ifndef PILOT_EXPR_RELATION_H
#define PILOT_EXPR_RELATION_H

#include <string>

// Splits a condition text (from its "(" to the end of the operand) into the left text, the
// operator and the right text, blanks dropped and the right text's last character removed.
// Returns 0 when split, 1 after reporting error 19.
int split_relation(const char* condition, std::string& left, std::string& op, std::string& right);

// 1 when the condition holds, 0 when it does not or cannot be evaluated (after a report).
int eval_relation(const char* condition);

#endif  // PILOT_EXPR_RELATION_H
