// src/check/rules.h: every rule of the checker: its name, its severity and whether it is on
// unless asked otherwise.
//
// Errors say that the run will end, or an instruction will fail, whatever the learner
// answers; they are always on. Warnings are legal lines that are probably not meant; notes
// explain how the interpreter will take a line. The guide (docs/language.md, "Checking a
// lesson") explains each rule with an example.
#ifndef PILOT_CHECK_RULES_H
#define PILOT_CHECK_RULES_H

#include <array>
#include <string_view>

namespace pilot::check {

enum class severity { note, warning, error };

enum class rule_id {
  // errors
  label_not_found,
  name_too_long,
  no_colon,
  unknown_statement,
  bad_condition,
  bad_operator,
  bad_expression,
  divide_by_zero,
  accept_operand,
  compute_target,
  compute_equals,
  long_line,
  condition_and_or,
  // warnings
  equality_operator,
  condition_parenthesis,
  conditioner_case,
  conditioner_word,
  yn_condition,
  sigil_text,
  undefined_variable,
  undefined_on_some_paths,
  long_reference,
  minus_variable,
  quotient_multiplied,
  division_precedence,
  number_overflow,
  zero_divisor,
  not_a_number,
  keyword_comma,
  keyword_punctuation,
  keyword_short,
  keyword_overlap,
  keyword_case,
  keyword_upper_case,
  keyword_number,
  value_blank,
  value_quotes,
  value_plus,
  accept_number,
  accept_extra,
  accept_namesake,
  name_characters,
  continuation_line,
  continuation_hidden,
  duplicate_label,
  label_indented,
  label_trailing_blank,
  label_colon,
  label_instruction,
  fall_into_routine,
  routine_at_start,
  fall_into_branch,
  routine_no_end,
  jump_to_routine,
  menu_part_end,
  routine_left_by_jump,
  yn_before_match,
  yn_after_jump,
  yn_else,
  stale_match,
  match_replaced,
  match_unconditional,
  match_before_accept,
  match_own_answer,
  unreachable,
  retry_loop,
  right_answer_loop,
  endless_loop,
  loop_counter,
  nesting_depth,
  ctrl_z,
  nul_byte,
  // notes
  label_order,
  recursion,
  count
};

constexpr int RULE_COUNT = static_cast<int>(rule_id::count);

struct rule_info {
  const char* name;
  severity level;
  bool on_by_default;
  const char* summary;  // one line, for --list-rules
};

const rule_info& rule_of(rule_id id);

// The rule of that name; rule_id::count when there is none.
rule_id find_rule(std::string_view name);

// Which rules report. Errors are always on.
class rule_set {
 public:
  rule_set();  // the rules that are on by default
  bool is_on(rule_id id) const { return on_[static_cast<size_t>(id)]; }
  // False when the rule is an error, which cannot be turned off.
  bool set(rule_id id, bool on);

 private:
  std::array<bool, RULE_COUNT> on_;
};

const char* severity_name(severity level);

}  // namespace pilot::check

#endif  // PILOT_CHECK_RULES_H
