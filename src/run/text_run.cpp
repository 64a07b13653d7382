// src/run/text_run.cpp: a run wired to strings.
#include "run/text_run.h"

#include "base/byte_source.h"
#include "base/output.h"
#include "io/answer_source.h"
#include "run/driver.h"
#include "state/run_state.h"

namespace pilot {

// Wires one run to strings in memory. The output and the answers are made before the run_state,
// which holds references to them, and the printed text is taken while they still exist.
text_run_result run_text(std::string_view program, std::string_view answers, bool trace,
                         int64_t line_budget) {
  string_output out;
  string_answers typed(answers);
  memory_source source(program);
  run_state run(out, typed);
  run.trace = trace;
  run.line_budget = line_budget;
  text_run_result result;
  result.status = run_program(run, source);
  result.output = out.str();
  return result;
}

}  // namespace pilot
