// src/instr/compute.cpp: the compute instruction, the language's assignment.
#include <string>

#include "base/limits.h"
#include "base/number.h"
#include "base/scanner.h"
#include "instr/handlers.h"
#include "lang/eval.h"
#include "lang/interpolate.h"
#include "lang/tokens.h"
#include "state/report.h"

namespace pilot {

namespace {

void assign_text(run_state& run, symbol* target, const char* value) {
  std::string& expanded = run.expansion;
  if (!interpolate(run, value, expanded)) return;  // the old text stays
  // A variable holds MAX_TEXT_CHARS characters; a longer expansion keeps its start.
  size_t length = expanded.size() < MAX_TEXT_CHARS ? expanded.size() : MAX_TEXT_CHARS;
  target->set_text(expanded.data(), length);
}

void assign_number(run_state& run, symbol* target, scanner& s) {
  int16_t value = eval_expression(run, s);
  if (!value_usable(run)) return;  // the old values stay
  set_number(*target, value);
}

}  // namespace

void do_compute(run_state& run, const char* text) {
  scanner s{text};
  const char* name = take_token(run, s);
  if (run.stopped()) return;
  if (name == nullptr || (name[0] != '$' && name[0] != '#')) {
    report_error(run, ERR_BAD_LHS, nullptr);
    return;
  }
  // The variable exists from here on, so a value may refer to it: "C: #n = #n + 1".
  symbol* target = run.symbols.insert(name);
  const char* equals = take_token(run, s);
  if (run.stopped()) return;
  if (equals == nullptr || equals[0] != '=') {  // "=<" and "=>" serve as well
    report_error(run, ERR_MISSING_EQUALS, nullptr);
    return;
  }
  if (target->name[0] == '$') {
    assign_text(run, target, text + s.pos);  // the blanks behind "=" belong to the text
  } else {
    assign_number(run, target, s);
  }
}

}  // namespace pilot
