// instr/compute.cpp: the compute instruction, the language's assignment.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/dispatch.h"
#include "core/limits.h"
#include "core/report.h"
#include "core/state.h"
#include "expr/eval.h"
#include "expr/scanner.h"
#include "instr/handlers.h"
#include "vars/interpolate.h"
#include "vars/symbols.h"

namespace {

void assign_text(symbol* target, const char* value) {
  static std::string expanded;                    // kept between calls, like every work text
  if (interpolate(value, expanded) != 0) return;  // the old text stays
  // A variable holds MAX_TEXT_CHARS characters; a longer expansion keeps its start.
  size_t length = expanded.size() < MAX_TEXT_CHARS ? expanded.size() : MAX_TEXT_CHARS;
  std::memcpy(target->text, expanded.data(), length);
  target->text[length] = '\0';
}

void assign_number(symbol* target, const char* operand) {
  int16_t value = eval_expression(operand);
  if (expr_errors != 0) return;  // the old values stay
  target->number = value;
  std::snprintf(target->text, sizeof target->text, "%d", value);
}

}  // namespace

void do_compute(char* operand) {
  cond_flag = test_condition(operand);
  if (cond_flag == 0) return;
  scan_pos = 0;
  const char* name = next_token(operand);
  if (name == nullptr || (name[0] != '$' && name[0] != '#')) {
    report_error(ERR_BAD_LHS, 0, nullptr);
    return;
  }
  // The variable exists from here on, so a value may refer to it: "C: #n = #n + 1".
  symbol* target = insert_symbol(name);
  const char* equals = next_token(operand);
  if (equals == nullptr || equals[0] != '=') {  // "=<" and "=>" serve as well
    report_error(ERR_MISSING_EQUALS, 0, nullptr);
    return;
  }
  if (target->name[0] == '$') {
    assign_text(target, operand + scan_pos);  // the blanks behind "=" belong to the text
  } else {
    assign_number(target, operand);
  }
}
