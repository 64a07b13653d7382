// src/instr/accept.cpp: the accept instruction.
#include <cstring>

#include "base/number.h"
#include "base/scanner.h"
#include "instr/handlers.h"
#include "lang/tokens.h"
#include "state/report.h"

namespace pilot {

namespace {

void store_answer(run_state& run, symbol* target) {
  if (target->name[0] == '$') {
    target->set_text(run.answer, strnlen(run.answer, MAX_TEXT_CHARS));
    return;
  }
  int16_t value = 0;
  if (!read_number_answer(run.answer, value)) {
    report_fatal(run, ERR_BAD_NUMBER, nullptr);
    return;
  }
  set_number(*target, value, run.answer);
}

}  // namespace

void do_accept(run_state& run, const char* text) {
  symbol* target = nullptr;
  if (text[0] != '\0') {
    scanner s{text};
    const char* name = take_token(run, s);
    if (run.stopped()) return;
    if (name != nullptr) {
      if (name[0] != '$' && name[0] != '#') {
        report_error(run, ERR_BAD_IDENTIFIER, name);
        return;
      }
      target = run.symbols.insert(name);  // exists before the answer is read
    }
  }
  if (run.observer != nullptr) {
    run.observer->answer_awaited(run.program.line_number, target != nullptr ? target->name : "");
  }
  run.out.text("> ");
  // The prompt is seen before the answer is awaited (an answer already at hand is not
  // awaited: the prompt goes out with what follows); a lesson whose output is lost ends.
  if (!run.answers.line_ready() && !run.out.flush()) return;
  if (run.answers.read_answer(run.answer) == answer_read::none_yet) {
    run.stop = run_stop::waiting;
    return;
  }
  // The lesson may have been edited while the read waited: the next jump looks at it again.
  if (run.answers.last_read_waited() && run.program.source() != nullptr) {
    run.program.source()->look_again_soon();
  }
  if (target != nullptr) store_answer(run, target);
}

}  // namespace pilot
