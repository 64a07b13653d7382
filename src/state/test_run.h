// src/state/test_run.h: a run wired to strings, for the unit tests beside the library.
#ifndef PILOT_STATE_TEST_RUN_H
#define PILOT_STATE_TEST_RUN_H

#include <string>
#include <string_view>

#include "base/output.h"
#include "io/answer_source.h"
#include "state/run_state.h"

namespace pilot {

struct test_run {
  string_output out;
  string_answers answers{""};
  run_state run{out, answers};

  // Creates a variable with a value, as C: or A: would.
  void set(std::string_view name, const char* text, int16_t number = 0) {
    symbol* v = run.symbols.insert(name);
    v->set_text(text, strnlen(text, MAX_TEXT_CHARS));
    v->number = number;
  }
  const std::string& printed() { return out.str(); }
};

}  // namespace pilot

#endif  // PILOT_STATE_TEST_RUN_H
