// src/lang/eval.h: signed 16-bit integer expressions, read through a scanner.
//
// Evaluation starts wherever the scanner stands. Only the first expression error of a line
// is reported; each one raises run.expr_errors, and a caller must discard the value unless
// value_usable says otherwise (an error was counted, or a fatal error stopped the run).
#ifndef PILOT_LANG_EVAL_H
#define PILOT_LANG_EVAL_H

#include <cstdint>

#include "base/scanner.h"
#include "state/run_state.h"

namespace pilot {

// One sum with no token behind it.
int16_t eval_expression(run_state& run, scanner& s);
// Terms joined by "+" and "-", left to right.
int16_t eval_sum(run_state& run, scanner& s);
// Factors joined by "*" and "/", left to right.
int16_t eval_term(run_state& run, scanner& s);
// A number, a numeric variable, a negated number or a sum in parentheses.
int16_t eval_factor(run_state& run, scanner& s);

inline bool value_usable(const run_state& run) { return run.expr_errors == 0 && !run.stopped(); }

}  // namespace pilot

#endif  // PILOT_LANG_EVAL_H
