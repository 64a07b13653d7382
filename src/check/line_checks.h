// src/check/line_checks.h: the second reading of a lesson: every rule about a line, with the
// whole lesson's facts (labels, variables, the flow walk) at hand.
#ifndef PILOT_CHECK_LINE_CHECKS_H
#define PILOT_CHECK_LINE_CHECKS_H

#include <string>
#include <unordered_map>

#include "base/statement.h"
#include "check/flow.h"
#include "check/flow_report.h"
#include "check/label_advice.h"
#include "check/lesson_facts.h"
#include "check/line_report.h"
#include "check/survey.h"

namespace pilot::check {

// What the rules of one line may look at.
struct lesson_context {
  const lesson_facts& facts;
  const flow_facts& flow;
  const std::vector<flow_finding>& flow_findings;  // in order of their lines
  facts_oracle variables;
  label_advisor labels;

  lesson_context(const lesson_facts& f, const flow_facts& w, const std::vector<flow_finding>& wf);

  // A variable the lesson creates whose name differs from `name` only in case or in its
  // sigil; empty when there is none.
  std::string similar_variable(const std::string& name) const;

 private:
  mutable std::unordered_map<std::string, std::string> by_loose_name_;
  mutable bool loose_names_made_ = false;
};

class line_checker {
 public:
  line_checker(lesson_context& context, line_report& report) : ctx_(context), report_(report) {}

  // Checks the next line of the lesson; lines come in order. False when the line contradicts
  // the facts of the first reading (a label line it did not see): the lesson was edited.
  bool check(const source_line& line);

 private:
  // What a line is: each calls the rules of its kind.
  void check_bytes(const source_line& line);
  void check_instruction(const statement& st);
  void check_conditioner(const statement& st);
  void check_accept(const statement& st);
  void check_compute(const statement& st);
  void check_jump(const statement& st);
  bool check_label(const statement& st);
  void check_continuation(const statement& st);
  void check_unknown(const statement& st);
  void add_flow_findings(const source_line& line);

  // The rules, one each, by their names (src/check/rules.h).
  void rule_nul_byte(const source_line& line);
  void rule_long_line(const source_line& line);
  void rule_no_colon(const statement& st);
  bool rule_condition_and_or(const statement& st);
  void rule_conditioner_word(const statement& st);
  void rule_yn_before_match(const statement& st);
  void rule_stale_match(const statement& st);
  void rule_conditioner_case(const statement& st);
  void rule_accept_operand(const std::string& name, int column);
  void rule_accept_number(const std::string& name, int column);
  void note_question(const char* text);
  bool expects_words() const;
  void rule_accept_extra(const char* text, const first_token& target);
  void rule_compute_target(const char* name, int column);
  void rule_compute_equals(const std::string& target, const char* equals, int column);
  void rule_value_blank(const std::string& target, const char* value);
  void rule_label_order(const char* text, const std::string& name, const label_def& entry);
  void rule_label_not_found(const char* text, const std::string& name);
  void rule_duplicate_label(const statement& st, const label_def& entry);
  void rule_label_indented(const statement& st, const label_def& entry);
  void rule_label_trailing_blank(const statement& st, const label_def& entry);
  void rule_label_instruction(const statement& st, const label_def& entry);
  void rule_continuation_line(const statement& st);
  void rule_unknown_statement(const statement& st);

  // name-too-long for the variable of A: or C:: the word from `word_start`, whose first
  // characters pilot's message shows.
  finding* report_word_too_long(int column, const char* word_start, const std::string& first_chars);
  std::string unused_label(const std::string& wanted) const;
  bool note_how_names_differ(finding* f, const char* text, const std::string& wanted,
                             const label_candidate& c);
  int column_of(const char* p) const;

  lesson_context& ctx_;
  line_report& report_;
  const source_line* line_ = nullptr;
  size_t block_ = 0;            // the block of the line
  bool block_matched_ = false;  // an M: ran in it above the line, or before it
  // A path can bring a new answer that no M: has tested, from this A: (pilot's line, column).
  bool untested_ = false;
  line_no untested_line_ = 0;
  int untested_column_ = 1;
  bool untested_told_ = false;  // stale-match has been reported for it
  // The instruction above in the block, for continuation lines.
  char previous_letter_ = '\0';
  bool previous_conditional_ = false;
  bool previous_was_continuation_ = false;
  bool any_instruction_ = false;
  // The lines typed since the last A:, its question: whether there are any, and whether they
  // ask for a number (a digit, a `#` reference, the word "number" or "digit").
  bool question_seen_ = false;
  bool question_numeric_ = false;
  size_t next_flow_ = 0;  // the first flow finding not yet placed
};

// Rules about a text that pilot expands (T:, a continuation line, C: $NAME =): the references.
void check_references(line_report& report, const lesson_context& ctx, const char* text,
                      int text_column);

// Rules about an M: line's keywords.
void check_keywords(line_report& report, const lesson_context& ctx, const char* text,
                    int text_column);

// Rules about an expression read from `text` at the scanner's place (C: #NAME =).
void check_expression(line_report& report, const lesson_context& ctx, const char* text,
                      int text_column, int scanner_at);

// Rules about a conditioner in parentheses; `operand` is the instruction's operand.
void check_condition(line_report& report, const lesson_context& ctx, const char* operand,
                     int text_column);

}  // namespace pilot::check

#endif  // PILOT_CHECK_LINE_CHECKS_H
