// src/lang/relation.cpp: relational conditions.
#include "lang/relation.h"

#include <utility>

#include "base/relation_text.h"
#include "base/scanner.h"
#include "lang/eval.h"
#include "state/report.h"

namespace {

// Evaluates a whole side; false when an expression error voids it.
bool eval_side(run_state& run, const std::string& side, int16_t& value) {
  scanner s{side.c_str()};
  value = eval_expression(run, s);
  return value_usable(run);
}

}  // namespace

bool split_relation(run_state& run, const char* condition, std::string& left, std::string& op,
                    std::string& right) {
  relation_split split;
  int code = split_relation_text(condition, split);
  left = std::move(split.left);
  op = std::move(split.op);
  right = std::move(split.right);
  if (code == ERR_NAME_TOO_LONG) return report_fatal(run, ERR_NAME_TOO_LONG, split.long_word);
  if (code != 0) return report_error(run, code, nullptr);
  return true;
}

int eval_relation(run_state& run, const char* condition) {
  std::string left, op, right;
  if (!split_relation(run, condition, left, op, right)) return 0;
  int16_t lv, rv;
  if (!eval_side(run, left, lv)) return 0;
  if (op.empty() && right.empty()) return lv != 0 ? 1 : 0;
  if (!eval_side(run, right, rv)) return 0;
  // After "=" the second character is not looked at: "=<" and "=>" test equality.
  if (op[0] == '=') return lv == rv;
  if (op == "<") return lv < rv;
  if (op == "<=") return lv <= rv;
  if (op == "<>") return lv != rv;
  if (op == ">") return lv > rv;
  if (op == ">=") return lv >= rv;
  report_error(run, ERR_BAD_RELOP, op.c_str());
  return 0;
}
