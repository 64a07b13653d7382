// src/lang/condition.cpp: conditioners.
#include "lang/condition.h"

#include "lang/relation.h"
#include "state/report.h"

namespace pilot {

int test_condition(run_state& run, const char* operand, const operand_parts& parts) {
  if (!parts.has_colon) {
    report_error(run, ERR_BAD_INSTRUCTION, operand);
    return 1;
  }
  switch (parts.conditioner) {
    // The condition reads the operand as it came, the colon and its text included.
    case conditioner_kind::relation: return eval_relation(run, operand);
    case conditioner_kind::yes: return run.match_flag;
    case conditioner_kind::no: return run.match_flag == 0 ? 1 : 0;
    case conditioner_kind::none: break;
  }
  return 1;
}

}  // namespace pilot
