// src/check/condition_rules.cpp: the rules of a conditioner: Y and N, relations, words and cases,
// AND and OR.
#include <cstring>

#include "base/char_class.h"
#include "check/condition_joiner.h"
#include "check/line_checks.h"
#include "check/wording.h"

namespace pilot::check {

// Checks the conditioner of one statement, choosing the rules by the kind the parser gave it. A
// conditioner is first searched for a joining word; a relation then gets its own check only if
// none was found, while Y and N go through three more rules either way. A statement without a
// conditioner is examined for a miswritten one. Findings go to `report_`, and the two rules about
// the last `M:` read `block_`, `block_matched_` and the untested answer as they stand at the call,
// so these must describe the lines before this one.
void line_checker::check_conditioner(const statement& st) {
  bool joined = st.parts.conditioner != conditioner_kind::none && rule_condition_and_or(st);
  switch (st.parts.conditioner) {
    case conditioner_kind::relation:
      // A condition joined by AND or OR fails for that reason: its symptoms say no more.
      if (!joined) check_condition(report_, ctx_, st.operand, column_of(st.operand));
      return;
    case conditioner_kind::yes:
    case conditioner_kind::no:
      // These run even after a joining word was reported, since the line still goes by its Y or N
      // alone.
      rule_conditioner_word(st);
      rule_yn_before_match(st);
      rule_stale_match(st);
      return;
    case conditioner_kind::none: rule_conditioner_case(st); return;
  }
}

// Reports the first joining word only, with one note that shows the rewritten lines. `T(#A > 1 AND
// #B < 5):Hi` gives `J(#A <= 1): *SKIP`, `T(#B < 5):Hi` and `*SKIP`: the first condition is turned
// round because its line jumps away when the test fails.
bool line_checker::rule_condition_and_or(const statement& st) {
  condition_joiner j = find_condition_joiner(st);
  if (j.kind == joiner_kind::none) return false;
  // `j.at` counts from the start of the operand, so it is added to the operand's column.
  int column = column_of(st.operand) + j.at;
  bool relation = st.parts.conditioner == conditioner_kind::relation;
  finding* f = report_.add(
      rule_id::condition_and_or, column, j.end - j.at,
      "conditions have no " + quoted(j.word) + ": " +
          (relation ? std::string("pilot reads it as part of an expression, not as joining two "
                                  "conditions, so this line does not test what it says")
                    : "pilot tests only the " + quoted(std::string(1, st.operand[0])) +
                          " and passes over the rest up to the colon"));
  // The name must be free, or the suggested jump could clash with a label the lesson has; only the
  // AND rewrite uses it.
  std::string label = unused_label("*SKIP");
  std::vector<std::string> lines = lines_without_joiner(st, j, label);
  std::string shown;
  for (size_t i = 0; i < lines.size(); i++) {
    // Two lines read "a and b", three read "a, b and c".
    shown += (i == 0 ? "" : i + 1 == lines.size() ? " and " : ", ") + quoted(lines[i]);
  }
  // Tested before the kind: with no lines `shown` is empty, and the other notes would end in
  // nothing.
  if (lines.empty()) {
    report_.note_here(f, column,
                      "test one condition on each of two lines, as the guide shows under "
                      "\"Relational conditions\"");
  } else if (j.kind == joiner_kind::both) {
    report_.note_here(f, column,
                      "test the two conditions on two lines, the first jumping past the second "
                      "unless it holds, then the label line: " +
                          shown);
  } else if (j.kind == joiner_kind::either) {
    bool jumps = st.letter == 'J' || st.letter == 'U';
    report_.note_here(f, column,
                      "test each condition on a line of its own: " + shown +
                          (jumps ? std::string()
                                 : "; when both can hold, that runs the line twice: jump to "
                                   "it from both lines instead"));
  } else {
    report_.note_here(f, column, "write the opposite comparison instead: " + shown);
  }
  return true;
}

// `wanted`, or `wanted` with a number behind it, whichever no label line of the lesson has.
std::string line_checker::unused_label(const std::string& wanted) const {
  std::string name = wanted;
  // Numbering starts at 2: with `*SKIP` and `*SKIP2` taken, the result is `*SKIP3`.
  for (int n = 2; ctx_.facts.labels.count(name) != 0; n++) name = wanted + std::to_string(n);
  return name;
}

void line_checker::rule_conditioner_word(const statement& st) {
  const char* operand = st.operand;
  // Only a letter directly behind the Y or N makes it a word, as in `TYES:`, which is reported as
  // read like `TY:`.
  if (!is_ascii_letter(operand[1])) return;
  const char* colon = st.parts.text - 1;
  bool yes = st.parts.conditioner == conditioner_kind::yes;
  std::string read(st.start, static_cast<size_t>(colon + 1 - st.start));
  std::string as = std::string(1, *st.start) + operand[0] + ":";
  report_.add(rule_id::conditioner_word, column_of(st.start), static_cast<int>(read.size()),
              quoted(read) + " is read as " + quoted(as) + ": it runs only when the last `M:` " +
                  (yes ? "found a keyword" : "found none"));
}

void line_checker::rule_yn_before_match(const statement& st) {
  // Stays silent in a block the flow does not reach. The stale-match rule needs `block_matched_`
  // to be true, so one line cannot get both findings.
  if (ctx_.flow.reached[block_] == 0 || block_matched_) return;
  bool yes = st.parts.conditioner == conditioner_kind::yes;
  report_.add(rule_id::yn_before_match, column_of(st.operand), 1,
              quoted(std::string(1, st.operand[0])) +
                  " tests the last `M:`, but no `M:` runs before this line: until one does, "
                  "pilot takes " +
                  (yes ? "`Y` as true" : "`N` as false"));
}

// A Y or N after a new answer that no M: has tested: it goes by the answer before.
void line_checker::rule_stale_match(const statement& st) {
  // Once for each such answer: the lines after the first go by it alike.
  if (ctx_.flow.reached[block_] == 0 || !block_matched_ || !untested_ || untested_told_) return;
  untested_told_ = true;
  const lesson_facts& facts = ctx_.facts;
  line_no physical = facts.lines.physical(untested_line_);
  finding* f =
      report_.add(rule_id::stale_match, column_of(st.operand), 1,
                  quoted(std::string(1, st.operand[0])) +
                      " tests the last `M:`, but the `A:` on line " + std::to_string(physical) +
                      " has taken a new answer since, and no `M:` has tested it: this "
                      "line goes by the answer before");
  // The note goes to the `A:` line, not to the conditioner. The `- 1` keeps the first column from
  // counting twice: a line starting at column 5 with the `A:` at 3 gives 7.
  report_.note(f, physical, facts.lines.column(untested_line_) + untested_column_ - 1,
               facts.lines.char_column(untested_line_) + untested_column_ - 1,
               "test the new answer with an `M:` below this line");
}

// A lower-case y or n, or a blank before the conditioner: the line always runs.
void line_checker::rule_conditioner_case(const statement& st) {
  const char* operand = st.operand;
  const char* colon = st.parts.text - 1;
  if (operand == colon) return;
  char first = operand[0];
  // The letter must stand alone before the colon: `Ty:` is reported, `Tyes:` is not.
  if ((first == 'y' || first == 'n') && operand + 1 == colon) {
    std::string upper(1, static_cast<char>(first - 'a' + 'A'));
    finding* f = report_.add(rule_id::conditioner_case, column_of(operand), 1,
                             quoted(std::string(1, first)) +
                                 " is no conditioner, since only an upper-case " + quoted(upper) +
                                 " is one: this line always runs");
    report_.fix(f, column_of(operand), 1, upper, true);
    return;
  }
  if (!is_blank(static_cast<unsigned char>(first))) return;
  const char* after = operand;
  while (is_blank(static_cast<unsigned char>(*after))) after++;
  // The end of the text is tested first because `strchr` also finds the terminating null of its
  // list, so '\0' would pass as a match.
  if (*after == '\0' || std::strchr("YNyn(", *after) == nullptr || after >= colon) return;
  finding* f =
      report_.add(rule_id::conditioner_case, column_of(operand), static_cast<int>(after - operand),
                  "the blank before " + quoted(std::string(1, *after)) +
                      " makes it no conditioner: this line always runs");
  // Removes just the blanks, so `T  Y:` becomes `TY:`. `T y:` becomes `Ty:`, which the lower-case
  // branch above reports on the next check.
  report_.fix(f, column_of(operand), static_cast<int>(after - operand), "", true);
}

}  // namespace pilot::check
