// src/check/condition_rules.cpp: the rules of a conditioner: Y and N, relations, words and cases,
// AND and OR.
#include "check/condition_rules.h"

#include <algorithm>
#include <cstring>

#include "base/ascii_case.h"
#include "base/char_class.h"
#include "base/scanner.h"
#include "check/arithmetic_checks.h"
#include "check/condition_joiner.h"
#include "check/first_token.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

// `wanted`, or `wanted` with a number behind it, whichever no label line of the lesson has.
std::string unused_label(const lesson_context& lesson, const std::string& wanted) {
  std::string name = wanted;
  for (int n = 2; lesson.facts.labels.count(name) != 0; n++) name = wanted + std::to_string(n);
  return name;
}

bool rule_condition_and_or(line_report& report, const lesson_context& lesson, const statement& st) {
  condition_joiner j = find_condition_joiner(st);
  if (j.kind == joiner_kind::none) return false;
  int column = report.column_of(st.operand) + j.at;
  bool relation = st.parts.conditioner == conditioner_kind::relation;
  finding* f = report.add(
      rule_id::condition_and_or, column, j.end - j.at,
      "conditions have no " + quoted(j.word) + ": " +
          (relation ? std::string("pilot reads it as part of an expression, not as joining two "
                                  "conditions, so this line does not test what it says")
                    : "pilot tests only the " + quoted(std::string(1, st.operand[0])) +
                          " and passes over the rest up to the colon"));
  std::string label = unused_label(lesson, "*SKIP");
  std::vector<std::string> lines = lines_without_joiner(st, j, label);
  std::string shown;
  for (size_t i = 0; i < lines.size(); i++) {
    shown += (i == 0 ? "" : i + 1 == lines.size() ? " and " : ", ") + quoted(lines[i]);
  }
  if (lines.empty()) {
    report.note_here(f, column,
                     "test one condition on each of two lines, as the guide shows under "
                     "\"Relational conditions\"");
  } else if (j.kind == joiner_kind::both) {
    report.note_here(f, column,
                     "test the two conditions on two lines, the first jumping past the second "
                     "unless it holds, then the label line: " +
                         shown);
  } else if (j.kind == joiner_kind::either) {
    bool jumps = st.letter == 'J' || st.letter == 'U';
    report.note_here(f, column,
                     "test each condition on a line of its own: " + shown +
                         (jumps ? std::string()
                                : "; when both can hold, that runs the line twice: jump to "
                                  "it from both lines instead"));
  } else {
    report.note_here(f, column, "write the opposite comparison instead: " + shown);
  }
  return true;
}

void rule_conditioner_word(line_report& report, const statement& st) {
  const char* operand = st.operand;
  if (!is_ascii_letter(operand[1])) return;
  const char* colon = st.parts.text - 1;
  bool yes = st.parts.conditioner == conditioner_kind::yes;
  std::string read(st.start, static_cast<size_t>(colon + 1 - st.start));
  std::string as = std::string(1, *st.start) + operand[0] + ":";
  report.add(rule_id::conditioner_word, report.column_of(st.start), static_cast<int>(read.size()),
             quoted(read) + " is read as " + quoted(as) + ": it runs only when the last `M:` " +
                 (yes ? "found a keyword" : "found none"));
}

// A Y or N followed by a condition in parentheses: an instruction has one conditioner, and
// pilot passes over the rest up to the colon.
void rule_yn_condition(line_report& report, const statement& st) {
  const char* after = st.operand + 1;
  const char* colon = st.parts.text - 1;
  while (after < colon && is_blank(static_cast<unsigned char>(*after))) after++;
  if (after >= colon || *after != '(') return;
  std::string condition(after, static_cast<size_t>(colon - after));
  bool yes = st.parts.conditioner == conditioner_kind::yes;
  finding* f = report.add(
      rule_id::yn_condition, report.column_of(after), static_cast<int>(condition.size()),
      quoted(condition) + " after " + quoted(std::string(1, st.operand[0])) +
          " is passed over: an instruction has one conditioner, so this line runs whenever the "
          "last `M:` " +
          (yes ? "found a keyword" : "found none") + ", whatever the condition");
  report.note_here(f, report.column_of(after),
                   "test one of the two on a line of its own, as the guide shows under "
                   "\"Relational conditions\"");
}

void rule_yn_before_match(line_report& report, const statement& st, const answer_state& answers) {
  if (!answers.reached || answers.matched) return;
  bool yes = st.parts.conditioner == conditioner_kind::yes;
  report.add(rule_id::yn_before_match, report.column_of(st.operand), 1,
             quoted(std::string(1, st.operand[0])) +
                 " tests the last `M:`, but no `M:` runs before this line: until one does, "
                 "pilot takes " +
                 (yes ? "`Y` as true" : "`N` as false"));
}

// A Y or N after a new answer that no M: has tested: it goes by the answer before.
void rule_stale_match(line_report& report, const lesson_context& lesson, const statement& st,
                      answer_state& answers) {
  // Once for each such answer: the lines after the first go by it alike.
  if (!answers.reached || !answers.matched || !answers.untested || answers.untested_told) return;
  answers.untested_told = true;
  const lesson_facts& facts = lesson.facts;
  // An M: right above the A: has been told of at its line (match-before-accept).
  const std::vector<line_no>& told = facts.matches_before_accept;
  if (answers.early_match_answer == answers.untested_line && answers.early_match_line != 0 &&
      std::binary_search(told.begin(), told.end(), answers.early_match_line) &&
      report.is_on(rule_id::match_before_accept)) {
    return;
  }
  line_no physical = facts.lines.physical(answers.untested_line);
  finding* f =
      report.add(rule_id::stale_match, report.column_of(st.operand), 1,
                 quoted(std::string(1, st.operand[0])) +
                     " tests the last `M:`, but the `A:` on line " + std::to_string(physical) +
                     " has taken a new answer since, and no `M:` has tested it: this "
                     "line goes by the answer before");
  report.note(f, physical, facts.lines.column(answers.untested_line) + answers.untested_column - 1,
              facts.lines.char_column(answers.untested_line) + answers.untested_column - 1,
              "test the new answer with an `M:` below this line");
  if (answers.early_match_line == 0 || answers.early_match_answer != answers.untested_line) return;
  line_no early = answers.early_match_line;
  report.note(f, facts.lines.physical(early),
              facts.lines.column(early) + answers.early_match_column - 1,
              facts.lines.char_column(early) + answers.early_match_column - 1,
              "this `M:` comes before the `A:`, so it tests the answer before: did you mean it "
              "below the `A:`?");
}

// A lower-case y or n, or a blank before the conditioner: the line always runs.
void rule_conditioner_case(line_report& report, const statement& st) {
  const char* operand = st.operand;
  const char* colon = st.parts.text - 1;
  if (operand == colon) return;
  char first = operand[0];
  if ((first == 'y' || first == 'n') && operand + 1 == colon) {
    std::string upper(1, ascii_upper(first));
    finding* f =
        report.add(rule_id::conditioner_case, report.column_of(operand), 1,
                   quoted(std::string(1, first)) + " is no conditioner, since only an upper-case " +
                       quoted(upper) + " is one: this line always runs");
    report.fix(f, report.column_of(operand), 1, upper, true);
    return;
  }
  if (!is_blank(static_cast<unsigned char>(first))) return;
  const char* after = operand;
  while (is_blank(static_cast<unsigned char>(*after))) after++;
  if (*after == '\0' || std::strchr("YNyn(", *after) == nullptr || after >= colon) return;
  finding* f = report.add(rule_id::conditioner_case, report.column_of(operand),
                          static_cast<int>(after - operand),
                          "the blank before " + quoted(std::string(1, *after)) +
                              " makes it no conditioner: this line always runs");
  report.fix(f, report.column_of(operand), static_cast<int>(after - operand), "", true);
}

// An M: that always runs, after an M: whose result no line has tested: that result is lost.
void rule_match_replaced(line_report& report, const lesson_context& lesson, const statement& st,
                         const answer_state& answers) {
  const lesson_facts& facts = lesson.facts;
  line_no physical = facts.lines.physical(answers.result_line);
  finding* f = report.add(rule_id::match_replaced, report.column_of(st.start), 2,
                          "this `M:` replaces what the `M:` on line " + std::to_string(physical) +
                              " found before any line has tested it: no `Y` or `N` goes by that "
                              "line's keywords");
  report.note(f, physical, facts.lines.column(answers.result_line) + answers.result_column - 1,
              facts.lines.char_column(answers.result_line) + answers.result_column - 1,
              answers.answer_since_result
                  ? "test this line's answer with `TY:` or `TN:` before the next question"
                  : "to take the keywords of either line, write them all on one `M:`");
}

// An N after a second M: on the same answer, where only a Y tested the first: the N goes by the
// second M:, so a learner whose answer the first found is told it too.
void rule_no_after_second_match(line_report& report, const lesson_context& lesson,
                                const statement& st, answer_state& answers) {
  if (answers.replaced_yes_only == 0 || st.parts.conditioner != conditioner_kind::no) return;
  const lesson_facts& facts = lesson.facts;
  line_no first = facts.lines.physical(answers.replaced_yes_only);
  line_no second = facts.lines.physical(answers.replacing_line);
  finding* f = report.add(rule_id::match_replaced, report.column_of(st.operand), 1,
                          "this `N` goes by the `M:` on line " + std::to_string(second) +
                              ", which replaced what the `M:` on line " + std::to_string(first) +
                              " found: a learner whose answer line " + std::to_string(first) +
                              " found, but line " + std::to_string(second) +
                              " did not, is told this line too");
  report.note(f, first, facts.lines.column(answers.replaced_yes_only) + answers.replaced_column - 1,
              facts.lines.char_column(answers.replaced_yes_only) + answers.replaced_column - 1,
              "only a `Y` tests this `M:`: put its `N` lines above the next `M:`");
  answers.replaced_yes_only = 0;
}

// An M: that takes as a keyword the variable the A: above filled, beside other keywords: the
// answer holds itself, so the M: finds it in every answer but an empty one, and its other
// keywords count for nothing. (`M: $ANSWER` alone tells an empty answer from the others.)
void rule_match_own_answer(line_report& report, const lesson_context& lesson, const statement& st,
                           const answer_state& answers) {
  if (answers.accepted.empty() || answers.accepted[0] != '$') return;
  scanner s{st.parts.text};
  int own = -1, count = 0;
  while (const char* t = next_token(s)) {
    count++;
    if (own < 0 && answers.accepted == t) own = s.start;
  }
  if (own < 0 || count < 2) return;
  line_no physical = lesson.facts.lines.physical(answers.accepted_line);
  finding* f = report.add(rule_id::match_own_answer, report.column_of(st.parts.text) + own,
                          static_cast<int>(answers.accepted.size()),
                          quoted(answers.accepted) + " holds the answer that the `A:` on line " +
                              std::to_string(physical) +
                              " took, and an answer holds itself: this `M:` finds it in every "
                              "answer but an empty one, and its other keywords count for nothing");
  report.note_here(f, report.column_of(st.start),
                   "`M:` compares nothing: write the right answers themselves as the keywords, "
                   "as in `M: Paris paris PARIS`");
}

// A Y or N right below a J: or an E: with the same: control comes here only when it does not
// hold, so the line never runs.
void rule_yn_after_jump(line_report& report, const lesson_context& lesson, const statement& st,
                        const answer_state& answers) {
  if (answers.passed_on == conditioner_kind::none || st.parts.conditioner != answers.passed_on) {
    return;
  }
  const lesson_facts& facts = lesson.facts;
  line_no physical = facts.lines.physical(answers.passed_line);
  bool yes = st.parts.conditioner == conditioner_kind::yes;
  std::string above = quoted(std::string(1, answers.passed_letter) + (yes ? "Y:" : "N:"));
  finding* f = report.add(
      rule_id::yn_after_jump, report.column_of(st.operand), 1,
      "this line never runs: the " + above + " on line " + std::to_string(physical) + " " +
          (answers.passed_letter == 'J' ? "jumps away" : "ends") + " when the last `M:` " +
          (yes ? "found a keyword" : "found none") + ", so the lesson comes here only when " +
          quoted(std::string(1, st.operand[0])) + " does not hold");
  report.note(f, physical, facts.lines.column(answers.passed_line) + answers.passed_column - 1,
              facts.lines.char_column(answers.passed_line) + answers.passed_column - 1,
              "put the lines for that answer above this line");
}

// An M: that an A: follows in its block before any line tests what it found: it tests the
// answer before, and the A:'s answer goes untested.
void rule_match_before_accept(line_report& report, const lesson_context& lesson,
                              const statement& st, answer_state& answers) {
  const std::vector<line_no>& early = lesson.facts.matches_before_accept;
  answers.match_before_accept =
      std::binary_search(early.begin(), early.end(), report.line().number);
  if (!answers.match_before_accept) return;
  report.add(rule_id::match_before_accept, report.column_of(st.start), 2,
             "this `M:` comes before the `A:` below it, with no line between that tests what it "
             "found: it tests the answer before, and the `Y` and `N` below the `A:` go by it: "
             "did you mean it below the `A:`?");
}

// Lines after an M: that have no Y or N: a T: right after it is typed, and a C: below it in its
// block of a value the lesson elsewhere gives only by a Y or N is computed, whatever the
// learner answered.
void rule_match_unconditional(line_report& report, const lesson_context& lesson,
                              const statement& st, answer_state& answers) {
  // Not `Ty:` nor `T Y:`, which conditioner-case tells of.
  if (!answers.match_in_block || answers.match_before_accept || st.operand != st.parts.text - 1) {
    return;
  }
  const lesson_facts& facts = lesson.facts;
  line_no match = facts.lines.physical(answers.result_line);
  if (st.letter == 'T') {
    if (!answers.after_match || answers.after_match_told || st.parts.text[0] == '\0') return;
    answers.after_match_told = true;
    finding* f = report.add(rule_id::match_unconditional, report.column_of(st.start), 2,
                            "this `T:` follows the `M:` on line " + std::to_string(match) +
                                " with no `Y` or `N`: pilot types it whatever the answer, "
                                "found or not");
    report.note_here(f, report.column_of(st.start),
                     "write `TY:` to type it when the `M:` found a keyword, `TN:` when it "
                     "found none");
    return;
  }
  if (st.letter != 'C') return;
  first_token target = read_first_token(st.parts.text);
  if (!target.present || target.too_long) return;
  auto known = facts.variables.find(target.text);
  if (known == facts.variables.end() || !known->second.by_match_compute) return;
  // A score adds to itself, as in `#SCORE = #SCORE + 1`: a value set afresh is not one.
  scanner s{st.parts.text};
  next_token(s);  // the variable
  bool adds_to_itself = false;
  while (const char* t = next_token(s)) adds_to_itself = adds_to_itself || target.text == t;
  if (!adds_to_itself) return;
  finding* f = report.add(
      rule_id::match_unconditional, report.column_of(st.start), 2,
      "this `C:` follows the `M:` on line " + std::to_string(match) +
          " with no `Y` or `N`: it gives " + quoted(target.text) +
          " its value whatever the answer, where other lines of the lesson do so only by a "
          "`Y` or an `N`");
  report.note_here(f, report.column_of(st.start),
                   "write `CY:` to compute it when the `M:` found a keyword, `CN:` when it "
                   "found none");
}

}  // namespace

answer_state answers_at_block(const lesson_context& lesson, size_t b, const answer_state& above) {
  const flow_facts& flow = lesson.flow;
  answer_state answers;
  // What the M: above found is carried on the way that runs on into the block; a J: or an E:
  // that always leaves has let it go already.
  answers.result_untested = above.result_untested;
  answers.result_line = above.result_line;
  answers.result_column = above.result_column;
  answers.answer_since_result = above.answer_since_result;
  answers.early_match_line = above.early_match_line;
  answers.early_match_column = above.early_match_column;
  answers.early_match_answer = above.early_match_answer;
  answers.reached = flow.reached[b] != 0;
  answers.matched = flow.matched_in[b] != 0;
  answers.untested = flow.untested.at_top[b] != 0;
  answers.untested_line = flow.untested.line[b];
  answers.untested_column = flow.untested.column[b];
  const std::deque<block>& blocks = lesson.facts.blocks;
  // How the lines above answered the M: holds on where they run on, or come back from a U:;
  // below a JY: or a JN: the lesson is on the other side of the answer, and starts afresh.
  if (b > 0 && blocks[b].label == nullptr &&
      (blocks[b - 1].ends == block_end::falls || blocks[b - 1].ends == block_end::use)) {
    answers.result_tested_yes = above.result_tested_yes;
    answers.result_tested_no = above.result_tested_no;
  }
  if (b > 0 && blocks[b].label == nullptr &&
      (blocks[b - 1].ends == block_end::jump || blocks[b - 1].ends == block_end::end) &&
      (blocks[b - 1].condition == conditioner_kind::yes ||
       blocks[b - 1].condition == conditioner_kind::no)) {
    answers.passed_on = blocks[b - 1].condition;
    answers.passed_letter = blocks[b - 1].ends == block_end::jump ? 'J' : 'E';
    answers.passed_line = blocks[b - 1].last;
    answers.passed_column = blocks[b - 1].end_column;
  }
  return answers;
}

void note_answer(answer_state& answers, const line_report& report, const statement& st) {
  if (st.letter == 'M') answers.matched = true;
  if (st.letter == 'M') answers.passed_on = conditioner_kind::none;
  if (st.letter == 'M' && st.parts.conditioner == conditioner_kind::none) answers.untested = false;
  if (st.letter == 'A') {
    answers.untested = true;
    answers.untested_line = report.line().number;
    answers.untested_column = report.column_of(st.start);
    answers.untested_told = false;
  }
}

void check_match_result(line_report& report, const lesson_context& lesson, const statement& st,
                        answer_state& answers) {
  conditioner_kind c = st.parts.has_colon ? st.parts.conditioner : conditioner_kind::none;
  if (c == conditioner_kind::yes || c == conditioner_kind::no) answers.result_untested = false;
  if (c == conditioner_kind::no) rule_no_after_second_match(report, lesson, st, answers);
  if (c == conditioner_kind::yes) answers.result_tested_yes = true;
  if (c == conditioner_kind::no) answers.result_tested_no = true;
  bool plain = st.parts.has_colon && c == conditioner_kind::none;
  if (plain && (st.letter == 'T' || st.letter == 'C')) {
    rule_match_unconditional(report, lesson, st, answers);
  } else {
    answers.after_match = false;
  }
  switch (st.letter) {
    case 'M':
      rule_match_own_answer(report, lesson, st, answers);
      answers.match_in_block = true;
      answers.replaced_yes_only = 0;
      if (plain && !answers.answer_since_result && answers.result_tested_yes &&
          !answers.result_tested_no) {
        answers.replaced_yes_only = answers.result_line;
        answers.replaced_column = answers.result_column;
        answers.replacing_line = report.line().number;
      }
      answers.result_tested_yes = answers.result_tested_no = false;
      answers.after_match = plain;
      answers.after_match_told = false;
      answers.match_before_accept = false;
      if (plain) rule_match_before_accept(report, lesson, st, answers);
      if (c == conditioner_kind::none && answers.result_untested) {
        rule_match_replaced(report, lesson, st, answers);
      }
      answers.result_untested = true;
      answers.result_line = report.line().number;
      answers.result_column = report.column_of(st.start);
      answers.answer_since_result = false;
      break;
    case 'A': {
      answers.replaced_yes_only = 0;
      answers.match_in_block = false;
      first_token target = read_first_token(st.parts.text);
      answers.accepted = target.present && !target.too_long ? target.text : std::string();
      answers.accepted_line = report.line().number;
      // A new answer while what the last M: found is still untested: that M: may have been
      // meant for this answer.
      answers.early_match_line = answers.result_untested ? answers.result_line : 0;
      answers.early_match_column = answers.result_column;
      answers.early_match_answer = report.line().number;
      answers.answer_since_result = true;
      break;
    }
    case 'U':  // the routine may test it, either way
      answers.result_untested = false;
      answers.result_tested_yes = answers.result_tested_no = true;
      break;
    case 'J':
    case 'E':
      if (c == conditioner_kind::none) answers.result_untested = false;
      break;
    default: break;
  }
}

void check_conditioner(line_report& report, const lesson_context& lesson, const statement& st,
                       answer_state& answers) {
  bool joined =
      st.parts.conditioner != conditioner_kind::none && rule_condition_and_or(report, lesson, st);
  switch (st.parts.conditioner) {
    case conditioner_kind::relation:
      // A condition joined by AND or OR fails for that reason: its symptoms say no more.
      if (!joined) check_condition(report, lesson, st.operand, report.column_of(st.operand));
      return;
    case conditioner_kind::yes:
    case conditioner_kind::no:
      rule_conditioner_word(report, st);
      rule_yn_condition(report, st);
      rule_yn_before_match(report, st, answers);
      rule_yn_after_jump(report, lesson, st, answers);
      rule_stale_match(report, lesson, st, answers);
      return;
    case conditioner_kind::none: rule_conditioner_case(report, st); return;
  }
}

}  // namespace pilot::check
