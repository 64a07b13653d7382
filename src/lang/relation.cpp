// src/lang/relation.cpp: relational conditions.
#include "lang/relation.h"

#include "base/relation_text.h"
#include "base/scanner.h"
#include "lang/eval.h"
#include "state/report.h"

namespace {

// Splits the condition, reporting what goes wrong; false when it cannot be split.
bool split_reported(run_state& run, const char* condition, relation_split& split) {
  int code = split_relation_text(condition, split);
  if (code == ERR_NAME_TOO_LONG) return report_fatal(run, ERR_NAME_TOO_LONG, split.long_word);
  if (code != 0) return report_error(run, code, nullptr);
  return true;
}

// Evaluates a whole side; false when an expression error voids it.
bool eval_side(run_state& run, const relation_side& side, int16_t& value) {
  scanner s{side.c_str()};
  value = eval_expression(run, s);
  return value_usable(run);
}

}  // namespace

bool split_relation(run_state& run, const char* condition, std::string& left, std::string& op,
                    std::string& right) {
  relation_split split;
  bool done = split_reported(run, condition, split);
  left.assign(split.left.view());
  op.assign(split.op.view());
  right.assign(split.right.view());
  return done;
}

int eval_relation(run_state& run, const char* condition) {
  relation_split split;
  if (!split_reported(run, condition, split)) return 0;
  int16_t lv, rv;
  if (!eval_side(run, split.left, lv)) return 0;
  const char* op = split.op.c_str();
  if (op[0] == '\0' && split.right.empty()) return lv != 0 ? 1 : 0;
  if (!eval_side(run, split.right, rv)) return 0;
  // After "=" the second character is not looked at: "=<" and "=>" test equality.
  if (op[0] == '=') return lv == rv;
  if (op[0] == '<' && op[1] == '\0') return lv < rv;
  if (op[0] == '<' && op[1] == '=' && op[2] == '\0') return lv <= rv;
  if (op[0] == '<' && op[1] == '>' && op[2] == '\0') return lv != rv;
  if (op[0] == '>' && op[1] == '\0') return lv > rv;
  if (op[0] == '>' && op[1] == '=' && op[2] == '\0') return lv >= rv;
  report_error(run, ERR_BAD_RELOP, op);
  return 0;
}
