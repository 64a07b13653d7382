// src/check/arithmetic_checks.cpp: the rules of expressions and of conditions in parentheses.
#include <functional>
#include <string>

#include "base/char_class.h"
#include "base/errors.h"
#include "base/scanner.h"
#include "check/condition_walk.h"
#include "check/line_checks.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

// Where a place of a walked text stands in pilot's line.
using place_of = std::function<int(int at)>;

void report_walk(line_report& report, const lesson_context& ctx, const expression_walk& walk,
                 const place_of& column_at, const char* effect) {
  (void)ctx;
  if (walk.fatal == ERR_NAME_TOO_LONG) {
    report.add(rule_id::name_too_long, column_at(walk.fatal_at), MAX_TOKEN_CHARS + 1,
               "a word here has more than " + std::to_string(MAX_TOKEN_CHARS) +
                   " characters: pilot ends the lesson here with " +
                   pilot_message(ERR_NAME_TOO_LONG, walk.fatal_token));
  }
  if (walk.fatal == ERR_DIVIDE_BY_ZERO) {
    report.add(rule_id::divide_by_zero, column_at(walk.fatal_at), 1,
               "this divides by 0 whenever it is run: pilot ends the lesson with " +
                   pilot_message(ERR_DIVIDE_BY_ZERO));
  }
  std::string undefined_reported;
  switch (walk.error) {
    case 0: break;
    case ERR_UNDEFINED_VARIABLE:
      undefined_reported = walk.error_token;
      report.add(rule_id::undefined_variable, column_at(walk.error_at),
                 static_cast<int>(walk.error_token.size()),
                 "no `C:` or `A:` of this lesson creates " + quoted(walk.error_token) +
                     ": pilot reports " + pilot_message(ERR_UNDEFINED_VARIABLE, walk.error_token) +
                     ", and " + effect);
      break;
    case ERR_PARENTHESIS:
      report.add(rule_id::bad_expression, column_at(walk.error_at),
                 static_cast<int>(walk.error_token.size()),
                 (walk.error_token == "("
                      ? std::string("this parenthesis is never closed")
                      : quoted(walk.error_token) + " is left over after the expression") +
                     ": pilot reports " + pilot_message(ERR_PARENTHESIS) + ", and " + effect);
      break;
    case ERR_BAD_EXPRESSION:
      report.add(
          rule_id::bad_expression, column_at(walk.error_at),
          walk.error_token.empty() ? 1 : static_cast<int>(walk.error_token.size()),
          (walk.error_token.empty() ? std::string("a number or a `#` variable is missing here")
                                    : quoted(walk.error_token) + " stands where `)` belongs") +
              ": pilot reports " + pilot_message(ERR_BAD_EXPRESSION) + ", and " + effect);
      break;
    case ERR_STRING_IN_NUMERIC:
      report.add(rule_id::bad_expression, column_at(walk.error_at),
                 static_cast<int>(walk.error_token.size()),
                 quoted(walk.error_token) +
                     " holds a text, and only `#` variables can be computed "
                     "with: pilot reports " +
                     pilot_message(ERR_STRING_IN_NUMERIC) + ", and " + effect);
      break;
    default: break;
  }
  for (const variable_use& use : walk.variables) {
    if (ctx.facts.is_created(use.name) || use.name == undefined_reported) continue;
    finding* f = report.add(rule_id::undefined_variable, column_at(use.at),
                            static_cast<int>(use.name.size()),
                            "no `C:` or `A:` of this lesson creates " + quoted(use.name));
    std::string similar = ctx.similar_variable(use.name);
    if (!similar.empty())
      report.note_here(f, column_at(use.at), "did you mean " + quoted(similar) + "?");
  }
  for (const quiet_point& q : walk.quiet) {
    if (q.kind == quiet_kind::minus_variable) {
      finding* f = report.add(rule_id::minus_variable, column_at(q.at) - 1,
                              static_cast<int>(q.token.size()) + 1,
                              quoted("-" + q.token) +
                                  " is 0: a minus in front negates a number, never a "
                                  "variable");
      report.note_here(f, column_at(q.at) - 1, "write " + quoted("0 - " + q.token));
    } else if (q.value == 0 && !(q.token[0] >= '0' && q.token[0] <= '9')) {
      report.add(rule_id::not_a_number, column_at(q.at), static_cast<int>(q.token.size()),
                 quoted(q.token) + " is not a number or a `#` variable, so pilot counts it as 0");
    } else {
      report.add(rule_id::not_a_number, column_at(q.at), static_cast<int>(q.token.size()),
                 quoted(q.token) + " is not a whole number: pilot counts it as " +
                     std::to_string(q.value));
    }
  }
}

}  // namespace

void check_expression(line_report& report, const lesson_context& ctx, const char* text,
                      int text_column, int scanner_at) {
  scanner s{text};
  s.pos = scanner_at;
  expression_walk walk = walk_expression(s, &ctx.variables);
  report_walk(
      report, ctx, walk, [&](int at) { return text_column + at; }, "the variable gets no value");
}

void check_condition(line_report& report, const lesson_context& ctx, const char* operand,
                     int text_column) {
  condition_walk c = walk_condition(operand, &ctx.variables);
  const relation_split& split = c.split;
  if (c.split_code == ERR_NAME_TOO_LONG) {
    report.add(rule_id::name_too_long, text_column + split.long_word_at, MAX_TOKEN_CHARS + 1,
               "a word of this condition has more than " + std::to_string(MAX_TOKEN_CHARS) +
                   " characters: pilot ends the lesson here with " +
                   pilot_message(ERR_NAME_TOO_LONG, split.long_word));
    return;
  }
  if (c.split_code == ERR_BAD_RELATION) {
    finding* f = report.add(
        rule_id::bad_condition, text_column, 1,
        std::string(split.op_at < 0 ? "pilot finds no operator and no `)` in this condition"
                                    : "pilot finds no colon after this condition") +
            ": it reports " + pilot_message(ERR_BAD_RELATION) + ", and the line does nothing");
    report.note_here(f, text_column,
                     "close the condition with `)` right before the colon, as in `T(#A > 5):`");
    return;
  }
  const char* skipped = "takes the condition as false";
  bool left_parenthesis =
      split.left.empty() && split.left_end_at >= 0 && operand[split.left_end_at] == '(';
  if (left_parenthesis) {
    finding* f =
        report.add(rule_id::bad_condition, text_column + split.left_end_at, 1,
                   "the left side of a condition cannot begin with a parenthesis: pilot "
                   "reports " +
                       pilot_message(ERR_BAD_EXPRESSION) + " and takes the condition as false");
    report.note_here(f, text_column + split.left_end_at,
                     "turn the comparison round, as in `T(5 < (#A+1)*2):`");
  } else {
    report_walk(
        report, ctx, c.left, [&](int at) { return text_column + left_place(c, at); }, skipped);
  }
  bool doubled = split.op == "=" && !split.right.empty() && split.right[0] == '=';
  if (doubled) {
    finding* f = report.add(rule_id::bad_condition, text_column + split.op_at, 2,
                            "`==` is two `=`: pilot reports " + pilot_message(ERR_PARENTHESIS) +
                                " and takes the condition as false");
    report.fix(f, text_column + split.op_at, 2, "=");
  } else if (c.right_walked) {
    report_walk(
        report, ctx, c.right, [&](int at) { return text_column + right_place(c, at); }, skipped);
  }
  int op_width = static_cast<int>(split.op.size());
  if (c.operator_unknown) {
    finding* f = report.add(rule_id::bad_operator, text_column + split.op_at, op_width,
                            quoted(split.op) + " is no operator: pilot reports " +
                                pilot_message(ERR_BAD_RELOP, split.op.view()) +
                                " and takes the condition as false");
    report.note_here(f, text_column + split.op_at,
                     "the operators are `=`, `<>` (not equal), `<`, `<=`, `>` and `>=`");
  }
  if (split.op == "=<" || split.op == "=>") {
    std::string meant = split.op == "=<" ? "<=" : ">=";
    finding* f = report.add(rule_id::equality_operator, text_column + split.op_at, 2,
                            quoted(split.op) + " tests whether both sides are equal, not " +
                                (split.op == "=<" ? "less or equal" : "greater or equal"));
    report.fix(f, text_column + split.op_at, 2, meant);
    report.note_here(f, text_column + split.op_at, "did you mean " + quoted(meant) + "?");
  }
  if (!split.op.empty() && split.dropped_at >= 0 && operand[split.dropped_at] != ')') {
    finding* f =
        report.add(rule_id::condition_parenthesis, text_column + split.dropped_at, 1,
                   "this condition is not closed with `)` before its colon: pilot drops its "
                   "last character, " +
                       quoted(std::string(1, operand[split.dropped_at])) +
                       ", so the right side is " + quoted(split.right));
    report.fix(f, text_column + split.dropped_at + 1, 0, ")");
  }
}

}  // namespace pilot::check
