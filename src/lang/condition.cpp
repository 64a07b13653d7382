// src/lang/condition.cpp: conditioners.
#include "lang/condition.h"

#include <cstring>

#include "lang/relation.h"
#include "state/report.h"

int test_condition(run_state& run, const char* operand, const char** text) {
  // Most instructions have their colon right behind the letter.
  const char* colon = operand[0] == ':' ? operand : std::strchr(operand, ':');
  if (colon == nullptr) {
    report_error(run, ERR_BAD_INSTRUCTION, operand);
    *text = operand;
    return 1;
  }
  *text = colon + 1;
  switch (operand[0]) {
    // The condition reads the operand as it came, the colon and its text included.
    case '(': return eval_relation(run, operand);
    case 'Y': return run.match_flag;
    case 'N': return run.match_flag == 0 ? 1 : 0;
    default: return 1;
  }
}

bool has_conditioner(const char* operand) {
  char c = operand[0];
  return (c == '(' || c == 'Y' || c == 'N') && std::strchr(operand, ':') != nullptr;
}
