// src/check/arithmetic_checks.cpp: the rules of expressions and of conditions in parentheses,
// one function each.
#include "check/arithmetic_checks.h"

#include <algorithm>
#include <functional>
#include <string>

#include "base/char_class.h"
#include "base/errors.h"
#include "base/scanner.h"
#include "base/statement.h"
#include "check/condition_walk.h"
#include "check/expression_tree.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

// Where a place of a walked text stands in pilot's line.
using place_of = std::function<int(int at)>;

// An expression as the evaluator reads it: its walk, where its places stand, and what pilot
// does when it cannot work it out ("the variable gets no value").
struct walked {
  // Held by reference: the walk must outlive this object, as the locals of check_expression and
  // check_condition do.
  const expression_walk& walk;
  place_of column_at;
  const char* effect;

  // Takes the index of a real node. An expression that could not be worked out has a negative
  // root, so report_walk returns before any rule follows the tree.
  const expr_node& node(int n) const { return walk.nodes[static_cast<size_t>(n)]; }
  // The columns a token of `size` characters from `at` takes in the line: in a condition,
  // pilot joins a side's tokens without the blanks between them, which the line still has.
  // The column just behind a token of `size` characters from `at`.
  int column(int at, size_t size) const { return column_at(at + static_cast<int>(size) - 1) + 1; }
  // Maps the first and the last character separately instead of trusting `size`, so that blanks
  // dropped between them in a condition still count towards the width.
  int width_of(int at, size_t size) const {
    // An empty token has no last character to map.
    if (size == 0) return 0;
    return column_at(at + static_cast<int>(size) - 1) + 1 - column_at(at);
  }
  int column(int n) const { return column_at(node(n).at); }
  // Columns up to the one behind the node's last character.
  int width(int n) const { return column_at(node(n).end - 1) + 1 - column(n); }
  // The node as the line writes it.
  std::string text(const line_report& report, int n) const {
    // Columns count from 1 and the text from 0, hence the - 1: a node in column 3 starts at
    // text[2].
    return std::string(report.line().text + column(n) - 1, static_cast<size_t>(width(n)));
  }
};

// Answers a learner gives to a question that wants a number: three digits at most (an age, a
// score, a count, a temperature, a length in centimetres). A year is four, but is seldom
// multiplied.
constexpr int LIKELY_ANSWER_MAX = 999;

// A fatal error the expression meets whenever it is run.
void rule_walk_fatal(line_report& report, const walked& w) {
  const expression_walk& walk = w.walk;
  if (walk.fatal == ERR_NAME_TOO_LONG) {
    // The mark covers the limit plus one character, which reaches the first one too many; the word
    // itself may go on behind it.
    report.add(rule_id::name_too_long, w.column_at(walk.fatal_at), MAX_TOKEN_CHARS + 1,
               "a word here has more than " + std::to_string(MAX_TOKEN_CHARS) +
                   " characters: pilot ends the lesson here with " +
                   pilot_message(ERR_NAME_TOO_LONG, walk.fatal_token));
  } else if (walk.fatal == ERR_DIVIDE_BY_ZERO) {
    report.add(rule_id::divide_by_zero, w.column_at(walk.fatal_at), 1,
               "this divides by 0 whenever it is run: pilot ends the lesson with " +
                   pilot_message(ERR_DIVIDE_BY_ZERO));
  }
}

// The first expression error pilot reports: undefined-variable or bad-expression.
void rule_walk_error(line_report& report, const walked& w) {
  const expression_walk& walk = w.walk;
  if (walk.error == 0) return;
  int column = w.column_at(walk.error_at);
  int width = w.width_of(walk.error_at, walk.error_token.size());
  // Ends each message with the consequence the caller chose, as in ", and the variable gets no
  // value".
  std::string and_then = std::string(", and ") + w.effect;
  switch (walk.error) {
    case ERR_UNDEFINED_VARIABLE:
      report.add(rule_id::undefined_variable, column, width,
                 "no `C:` or `A:` of this lesson creates " + quoted(walk.error_token) +
                     ": pilot reports " + pilot_message(ERR_UNDEFINED_VARIABLE, walk.error_token) +
                     and_then);
      break;
    // The token tells the two cases apart: an opening parenthesis was left open, while anything
    // else is text that remains once the expression is complete.
    case ERR_PARENTHESIS:
      report.add(rule_id::bad_expression, column, width,
                 (walk.error_token == "("
                      ? std::string("this parenthesis is never closed")
                      : quoted(walk.error_token) + " is left over after the expression") +
                     ": pilot reports " + pilot_message(ERR_PARENTHESIS) + and_then);
      break;
    case ERR_BAD_EXPRESSION:
      // An empty token means that something is missing, so there is nothing to measure: width_of
      // gave 0, and one column is marked instead.
      report.add(
          rule_id::bad_expression, column, walk.error_token.empty() ? 1 : width,
          (walk.error_token.empty() ? std::string("a number or a `#` variable is missing here")
                                    : quoted(walk.error_token) + " stands where `)` belongs") +
              ": pilot reports " + pilot_message(ERR_BAD_EXPRESSION) + and_then);
      break;
    case ERR_STRING_IN_NUMERIC:
      report.add(rule_id::bad_expression, column, width,
                 quoted(walk.error_token) +
                     " holds a text, and only `#` variables can be computed with: pilot "
                     "reports " +
                     pilot_message(ERR_STRING_IN_NUMERIC) + and_then);
      break;
    default: break;
  }
}

// Variables no C: or A: creates, behind the one pilot reports.
void rule_undefined_uses(line_report& report, const lesson_context& ctx, const walked& w) {
  // rule_walk_error has already reported this name. With any other error, or none, it stays empty
  // and holds nothing back.
  const std::string reported =
      w.walk.error == ERR_UNDEFINED_VARIABLE ? w.walk.error_token : std::string();
  for (const variable_use& use : w.walk.variables) {
    // Compared by name, not by place: if the walk's error names #X in `#X + #Y + #X`, both uses of
    // #X are skipped and #Y alone is reported here.
    if (ctx.variables.is_created(use.name) || use.name == reported) continue;
    finding* f = report.add(rule_id::undefined_variable, w.column_at(use.at),
                            w.width_of(use.at, use.name.size()),
                            "no `C:` or `A:` of this lesson creates " + quoted(use.name));
    std::string similar = ctx.similar_variable(use.name);
    if (!similar.empty())
      report.note_here(f, w.column_at(use.at), "did you mean " + quoted(similar) + "?");
  }
}

void rule_minus_variable(line_report& report, const walked& w, const quiet_point& q) {
  int column = w.column_at(q.minus_at);
  // The width runs from the minus to the column behind the variable, so blanks between the two are
  // marked as well.
  finding* f = report.add(
      rule_id::minus_variable, column, w.column(q.at, q.token.size()) - column,
      quoted("-" + q.token) + " is 0: a minus in front negates a number, never a variable");
  report.note_here(f, column, "write " + quoted("0 - " + q.token));
}

void rule_not_a_number(line_report& report, const walked& w, const quiet_point& q) {
  int column = w.column_at(q.at);
  int width = w.width_of(q.at, q.token.size());
  // Text that does not begin with a digit and counts as 0 was probably never meant as a number.
  // One that begins with a digit gets the other message, even when its value is 0.
  if (q.value == 0 && !(q.token[0] >= '0' && q.token[0] <= '9')) {
    report.add(rule_id::not_a_number, column, width,
               quoted(q.token) + " is not a number or a `#` variable, so pilot counts it as 0");
  } else {
    report.add(
        rule_id::not_a_number, column, width,
        quoted(q.token) + " is not a whole number: pilot counts it as " + std::to_string(q.value));
  }
}

// A number written beyond 16 bits: pilot reads it wrapped round, whatever the line does.
void rule_number_too_large(line_report& report, const walked& w, const quiet_point& q) {
  bool minus = q.minus_at >= 0;
  std::string written = (minus ? "-" : "") + q.token;
  int column = w.column_at(q.at);
  int width = w.width_of(q.at, written.size());
  report.add(rule_id::number_overflow, column, width,
             quoted(written) + " is " + (minus ? "below -32768" : "above 32767") +
                 ": pilot's numbers go no " + (minus ? "lower" : "higher") +
                 ", so it reads it wrapped round, as " + std::to_string(q.value));
}

// A plain operand. One flagged as grouped does not count, so the average rule matches nothing but
// terms written without parentheses.
bool is_leaf(const expr_node& n) {
  return !n.grouped && (n.op == expr_op::number || n.op == expr_op::variable);
}

// A quotient then multiplied: `#R / #T * 100` is 0 while #R is below #T. `#N / 10 * 10`,
// which rounds down, multiplies by its own divisor and is meant.
void rule_quotient_multiplied(line_report& report, const walked& w) {
  for (size_t i = 0; i < w.walk.nodes.size(); i++) {
    const expr_node& product = w.walk.nodes[i];
    if (product.op != expr_op::multiply) continue;
    const expr_node& quotient = w.node(product.left);
    // Looks at the direct left operand alone: in `#R / #T * 100 * 2` the outer product has a
    // product on its left, so the inner one is reported and the chain gets one finding. A quotient
    // of numbers alone, as in `10 / 3 * 2`, is passed over.
    if (quotient.op != expr_op::divide || !holds_variable(w.walk, product.left)) continue;
    int n = static_cast<int>(i);
    std::string divisor = w.text(report, quotient.right);
    std::string factor = w.text(report, product.right);
    // Compared as written, not by value.
    if (divisor == factor) continue;
    std::string dividend = w.text(report, quotient.left);
    finding* f = report.add(
        rule_id::quotient_multiplied, w.column(n), w.width(n),
        quoted(w.text(report, n)) + " divides first, and whole numbers drop the remainder: " +
            quoted(w.text(report, product.left)) + " is 0 whenever " + quoted(dividend) +
            " is less than " + quoted(divisor) + ", and so is the product");
    // `#R / #T * 100` becomes `#R * 100 / #T`. With #R 50 and #T 60 the first gives 0 * 100 = 0,
    // the second 5000 / 60 = 83.
    std::string meant = dividend + " * " + factor + " / " + divisor;
    report.fix(f, w.column(n), w.width(n), meant, false);
    // The rewrite has a limit of its own, which the note must name: with a factor of 100, a #R of
    // 328 already makes 32800.
    report.note_here(f, w.column(n),
                     "multiply first: " + quoted(meant) + ", while the product stays below 32768");
  }
}

// The terms of a sum of additions, in order, from a node that is one.
void sum_terms(const walked& w, int n, std::vector<int>& terms) {
  const expr_node& node = w.node(n);
  // Additions lean to the left, so going down the left side first and then adding the right
  // operand keeps the written order: `#A + #B + #C / 3` gives #A, #B and `#C / 3`. A sum in
  // parentheses or a subtraction stays one term.
  if (node.op == expr_op::add && !node.grouped) {
    sum_terms(w, node.left, terms);
    terms.push_back(node.right);
  } else {
    terms.push_back(n);
  }
}

// An average without parentheses: `#A + #B + #C / 3` divides #C alone.
void rule_division_precedence(line_report& report, const walked& w) {
  // Without a division no sum can match, and the search below, which scans all nodes again for
  // each addition, is spared.
  bool divides = std::any_of(w.walk.nodes.begin(), w.walk.nodes.end(),
                             [](const expr_node& n) { return n.op == expr_op::divide; });
  if (!divides) return;
  for (size_t i = 0; i < w.walk.nodes.size(); i++) {
    const expr_node& sum = w.walk.nodes[i];
    if (sum.op != expr_op::add) continue;
    // An addition that is the left operand of another is part of a longer chain. Skipping it means
    // that `#A + #B + #C / 3` is judged once, with all three terms, and not again as `#A + #B`.
    bool top = std::none_of(w.walk.nodes.begin(), w.walk.nodes.end(), [&](const expr_node& n) {
      return n.op == expr_op::add && !w.node(n.left).grouped && n.left == static_cast<int>(i);
    });
    if (!top || sum.grouped) continue;
    std::vector<int> terms;
    sum_terms(w, static_cast<int>(i), terms);
    const expr_node& last = w.node(terms.back());
    // The last term must be a bare division of a plain operand: `#C * 2 / 3` or `(#C / 3)` looks
    // intended and is left alone.
    if (last.op != expr_op::divide || last.grouped || !is_leaf(w.node(last.left))) continue;
    const expr_node& divisor = w.node(last.right);
    // The divisor must equal the number of terms, the sign of an average: `#A + #B + #C / 3`
    // qualifies, `#A + #B + #C / 2` does not.
    if (divisor.op != expr_op::number || divisor.value != static_cast<int16_t>(terms.size()))
      continue;
    // The earlier terms must be plain too; a product or a difference among them makes an average
    // unlikely.
    bool leaves =
        std::all_of(terms.begin(), terms.end() - 1, [&](int t) { return is_leaf(w.node(t)); });
    if (!leaves) continue;
    int n = static_cast<int>(i);
    std::string count = std::to_string(terms.size());
    // Copies the line from the start of the sum to the end of the dividend. For `#A + #B + #C / 3`
    // in column 1, #C is in column 11 and 2 wide, so 11 + 2 - 1 = 12 characters are taken: `#A +
    // #B + #C`.
    std::string added(report.line().text + w.column(n) - 1,
                      static_cast<size_t>(w.column(last.left) + w.width(last.left) - w.column(n)));
    std::string meant = "(" + added + ") / " + w.text(report, last.right);
    finding* f = report.add(
        rule_id::division_precedence, w.column(n), w.width(n),
        "only " + quoted(w.text(report, last.left)) + " is divided by " + count +
            ", since `/` goes before `+`: this is not the average of the " + count + " numbers");
    // This changes the result, not just the spelling: for 6, 9 and 12 the line gives 6 + 9 + 4 =
    // 19, the replacement 27 / 3 = 9.
    report.fix(f, w.column(n), w.width(n), meant, false);
    report.note_here(f, w.column(n), "for the average, write " + quoted(meant));
  }
}

// Numbers that pass 32767 for answers a learner would give: in variables only A: fills, or
// computed from them by C: lines.
void rule_number_overflow(line_report& report, const lesson_context& ctx, const walked& w) {
  const variable_table& variables = ctx.facts.variables;
  auto kind_of = [&](std::string_view name) {
    auto known = variables.find(name);
    if (known == variables.end()) return computed_values::kind::other;
    const variable_entry& e = known->second;
    if (e.by_accept && !e.by_compute) return computed_values::kind::answer;
    if (e.by_compute && !e.by_accept) return computed_values::kind::computed;
    return computed_values::kind::other;
  };
  std::vector<std::string> answers;
  auto is_answer = [&](std::string_view name) {
    if (kind_of(name) != computed_values::kind::answer) return false;
    if (std::find(answers.begin(), answers.end(), name) == answers.end()) {
      answers.emplace_back(name);
    }
    return true;
  };
  int16_t wrapped = 0;
  int64_t exact = 0;
  computed_values::values_of from;
  const line_map& lines = ctx.facts.lines;
  int n = w.walk.root;
  // Numbers alone, or variables that C: lines compute from numbers alone: every learner gets
  // the same wrong result.
  auto report_same_for_all = [&]() {
    bool high = exact > INT16_MAX;
    finding* f = report.add(rule_id::number_overflow, w.column(n), w.width(n),
                            quoted(w.text(report, n)) + " is " + std::to_string(exact) +
                                (high ? ", above 32767" : ", below -32768") +
                                ": pilot's numbers go no " + (high ? "higher" : "lower") +
                                " and wrap round, so it gives " + std::to_string(wrapped));
    for (const auto& [name, d] : from.computed) {
      report.note(f, lines.physical(d.line), lines.column(d.line) + d.column - 1,
                  lines.char_column(d.line) + d.column - 1, quoted(name) + " is computed here");
    }
  };
  tree_value plain = evaluate_tree(w.walk, n, [](std::string_view, int64_t&) { return false; });
  if (plain.lost()) {
    wrapped = plain.wrapped;
    exact = plain.exact;
    report_same_for_all();
    return;
  }
  int x = smallest_losing_value(w.walk, LIKELY_ANSWER_MAX, is_answer);
  if (x >= 0) {
    tree_value v = evaluate_tree(w.walk, w.walk.root, [x](std::string_view, int64_t& value) {
      value = x;
      return true;
    });
    wrapped = v.wrapped;
    exact = v.exact;
  } else {
    x = ctx.facts.computed.smallest_losing_answer(w.walk, LIKELY_ANSWER_MAX, kind_of, wrapped,
                                                  exact, from);
    if (x < 0) return;
    if (from.answers.empty()) return report_same_for_all();
    answers = from.answers;
  }
  std::string held = quoted(answers[0]);
  for (size_t i = 1; i < answers.size(); i++) {
    held += (i + 1 == answers.size() ? " and " : ", ") + quoted(answers[i]);
  }
  finding* f = report.add(
      rule_id::number_overflow, w.column(n), w.width(n),
      quoted(w.text(report, n)) + " passes 32767 once " + held +
          (answers.size() > 1 ? " hold " : " holds ") + std::to_string(x) +
          ", the smallest answer that does: pilot's numbers go no higher and wrap round, so " +
          std::to_string(x) + " gives " + std::to_string(wrapped) + " instead of " +
          std::to_string(exact));
  for (const auto& [name, d] : from.computed) {
    report.note(f, lines.physical(d.line), lines.column(d.line) + d.column - 1,
                lines.char_column(d.line) + d.column - 1,
                quoted(name) + " is computed here" +
                    (from.computed.size() == 1 ? ", from " + held : std::string()));
  }
}

// A division by a variable that a `C: #NAME = 0` has left 0 on some path to the line.
void rule_zero_divisor(line_report& report, const lesson_context& ctx, const walked& w) {
  // A line with a relational condition may be the guard itself (`C(#N > 0): #A = #S / #N`):
  // it is left alone, as the way it guards is not worked out.
  if (read_statement(report.line().text).parts.conditioner == conditioner_kind::relation) return;
  for (const expr_node& division : w.walk.nodes) {
    if (division.op != expr_op::divide) continue;
    const expr_node& divisor = w.node(division.right);
    if (divisor.op != expr_op::variable) continue;
    std::string name = divisor.name;
    auto known = ctx.facts.variables.find(name);
    // An answer the learner typed is a matter of its own: the lesson cannot know it.
    if (known == ctx.facts.variables.end() || known->second.by_accept) continue;
    bool always = false;
    line_no zero = ctx.zero_from(name, report.line().number, always);
    if (zero == 0) continue;
    const line_map& lines = ctx.facts.lines;
    line_no physical = lines.physical(zero);
    std::string since = always ? ", and no other `C:` of " + quoted(name) + " runs before this line"
                               : ", and the lesson can come here from there with no other `C:` "
                                 "of " +
                                     quoted(name) + " on the way";
    finding* f =
        report.add(rule_id::zero_divisor, w.column(division.right), w.width(division.right),
                   quoted(name) + " is still 0 here" + (always ? "" : " on some paths") +
                       ": the `C:` on line " + std::to_string(physical) + " sets it to 0" + since +
                       "; pilot then ends the lesson with " + pilot_message(ERR_DIVIDE_BY_ZERO));
    report.note(f, physical, lines.column(zero), lines.char_column(zero),
                quoted(name) + " is set to 0 here");
  }
}

void report_walk(line_report& report, const lesson_context& ctx, const walked& w) {
  rule_walk_fatal(report, w);
  rule_walk_error(report, w);
  rule_undefined_uses(report, ctx, w);
  for (const quiet_point& q : w.walk.quiet) {
    if (q.kind == quiet_kind::minus_variable) {
      rule_minus_variable(report, w, q);
    } else if (q.kind == quiet_kind::too_large) {
      rule_number_too_large(report, w, q);
    } else {
      rule_not_a_number(report, w, q);
    }
  }
  if (w.walk.root < 0) return;  // an expression pilot cannot work out
  rule_quotient_multiplied(report, w);
  rule_division_precedence(report, w);
  rule_number_overflow(report, ctx, w);
  rule_zero_divisor(report, ctx, w);
}

// A condition as the interpreter reads it, and where it stands in pilot's line.
struct condition_place {
  const condition_walk& c;
  const char* operand;  // the instruction's operand, from the "("
  int text_column;      // the operand's column in pilot's line
  // Indexes count from 0 at the "(", so index 0 is text_column itself.
  int at(int index) const { return text_column + index; }
};

void rule_condition_word_too_long(line_report& report, const condition_place& p) {
  const relation_split& split = p.c.split;
  report.add(rule_id::name_too_long, p.at(split.long_word_at), MAX_TOKEN_CHARS + 1,
             "a word of this condition has more than " + std::to_string(MAX_TOKEN_CHARS) +
                 " characters: pilot ends the lesson here with " +
                 pilot_message(ERR_NAME_TOO_LONG, split.long_word));
}

// bad-condition: a condition pilot cannot split.
void rule_condition_unsplit(line_report& report, const condition_place& p) {
  finding* f = report.add(
      rule_id::bad_condition, p.text_column, 1,
      std::string(p.c.split.op_at < 0 ? "pilot finds no operator and no `)` in this condition"
                                      : "pilot finds no colon after this condition") +
          ": it reports " + pilot_message(ERR_BAD_RELATION) + ", and the line does nothing");
  report.note_here(f, p.text_column,
                   "close the condition with `)` right before the colon, as in `T(#A > 5):`");
}

// bad-condition: a left side that begins with a parenthesis. False when it does not.
bool rule_left_parenthesis(line_report& report, const condition_place& p) {
  const relation_split& split = p.c.split;
  // left_end_at is tested before it is used as an index. In `T((#A+1)*2 > 5):` the left side stops
  // at the second parenthesis with nothing read, so it is empty.
  if (!split.left.empty() || split.left_end_at < 0 || p.operand[split.left_end_at] != '(') {
    return false;
  }
  finding* f =
      report.add(rule_id::bad_condition, p.at(split.left_end_at), 1,
                 "the left side of a condition cannot begin with a parenthesis: pilot reports " +
                     pilot_message(ERR_BAD_EXPRESSION) + " and takes the condition as false");
  report.note_here(f, p.at(split.left_end_at),
                   "turn the comparison round, as in `T(5 < (#A+1)*2):`");
  // Tells check_condition not to walk the empty left side, which would add findings about the same
  // parenthesis.
  return true;
}

// bad-condition: "==". False when the operator is no doubled "=".
bool rule_doubled_equals(line_report& report, const condition_place& p) {
  const relation_split& split = p.c.split;
  // The split takes the first `=` as the operator and leaves the second at the head of the right
  // side: `#A == 5` has the operator `=` and a right side that begins with `=`. True keeps
  // check_condition from walking that side.
  if (!(split.op == "=" && !split.right.empty() && split.right[0] == '=')) return false;
  finding* f = report.add(rule_id::bad_condition, p.at(split.op_at), 2,
                          "`==` is two `=`: pilot reports " + pilot_message(ERR_PARENTHESIS) +
                              " and takes the condition as false");
  report.fix(f, p.at(split.op_at), 2, "=", true);
  return true;
}

void rule_bad_operator(line_report& report, const condition_place& p) {
  if (!p.c.operator_unknown) return;
  const relation_split& split = p.c.split;
  finding* f = report.add(
      rule_id::bad_operator, p.at(split.op_at), static_cast<int>(split.op.size()),
      quoted(split.op) + " is no operator: pilot reports " +
          pilot_message(ERR_BAD_RELOP, split.op.view()) + " and takes the condition as false");
  report.note_here(f, p.at(split.op_at),
                   "the operators are `=`, `<>` (not equal), `<`, `<=`, `>` and `>=`");
}

void rule_equality_operator(line_report& report, const condition_place& p) {
  const relation_split& split = p.c.split;
  // Both spellings are accepted as equality, so nothing fails when the lesson runs: with #A at 3,
  // `#A =< 5` is quietly false where `#A <= 5` is true.
  if (split.op != "=<" && split.op != "=>") return;
  bool less = split.op == "=<";
  std::string meant = less ? "<=" : ">=";
  finding* f = report.add(rule_id::equality_operator, p.at(split.op_at), 2,
                          quoted(split.op) + " tests whether both sides are equal, not " +
                              (less ? "less or equal" : "greater or equal"));
  report.fix(f, p.at(split.op_at), 2, meant, true);
  report.note_here(f, p.at(split.op_at), "did you mean " + quoted(meant) + "?");
}

void rule_condition_parenthesis(line_report& report, const condition_place& p) {
  const relation_split& split = p.c.split;
  // Pilot drops the character before the colon whatever it is, which does no harm when it is the
  // `)`. In `T(#A > 15:` the 5 is lost and #A is compared with 1. The index is tested for being
  // negative before it is used.
  if (split.op.empty() || split.dropped_at < 0 || p.operand[split.dropped_at] == ')') return;
  finding* f = report.add(rule_id::condition_parenthesis, p.at(split.dropped_at), 1,
                          "this condition is not closed with `)` before its colon: pilot drops "
                          "its last character, " +
                              quoted(std::string(1, p.operand[split.dropped_at])) +
                              ", so the right side is " + quoted(split.right));
  // A width of 0 inserts without replacing. In `(#A > 15` the dropped 5 has index 7, so the `)`
  // goes in at index 8, right behind it.
  report.fix(f, p.at(split.dropped_at) + 1, 0, ")", true);
}

}  // namespace

void check_expression(line_report& report, const lesson_context& ctx, const char* text,
                      int text_column, int scanner_at) {
  scanner s{text};
  // The walk starts at scanner_at, but its places still count from the start of `text`, so
  // text_column is all that has to be added to them.
  s.pos = scanner_at;
  expression_walk walk = walk_expression(s, &ctx.variables);
  report_walk(report, ctx,
              walked{walk, [&](int at) { return text_column + at; }, "the variable gets no value"});
}

void check_condition(line_report& report, const lesson_context& ctx, const char* operand,
                     int text_column) {
  condition_walk c = walk_condition(operand, &ctx.variables);
  condition_place p{c, operand, text_column};
  // The lesson would end at this word, so nothing else about the condition is worth reporting.
  if (c.split_code == ERR_NAME_TOO_LONG) return rule_condition_word_too_long(report, p);
  // Without a split there are no sides and no operator for the rules below to look at.
  if (c.split_code == ERR_BAD_RELATION) return rule_condition_unsplit(report, p);
  const char* skipped = "takes the condition as false";
  if (!rule_left_parenthesis(report, p)) {
    report_walk(report, ctx,
                walked{c.left, [&](int at) { return p.at(left_place(c, at)); }, skipped});
  }
  // The doubled `=` is tested first, so its own finding replaces the errors a walk of the right
  // side would give. A right side that was not walked has no result to report.
  if (!rule_doubled_equals(report, p) && c.right_walked) {
    report_walk(report, ctx,
                walked{c.right, [&](int at) { return p.at(right_place(c, at)); }, skipped});
  }
  // These three run whatever the sides gave, each with its own test, so one condition can have a
  // finding for a side, for its operator and for its missing parenthesis.
  rule_bad_operator(report, p);
  rule_equality_operator(report, p);
  rule_condition_parenthesis(report, p);
}

}  // namespace pilot::check
