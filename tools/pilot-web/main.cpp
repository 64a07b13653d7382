// tools/pilot-web/main.cpp: the browser module: the interpreter's and the checker's entry
// points for the page.
//
// The page's worker (web/page/worker.js) calls pilot_web_run in one module instance, run
// after run; the page ends a run from outside by terminating the worker, so nothing here
// needs a way to be stopped. Another instance, in a worker of its own that runs nothing,
// answers pilot_web_check as the teacher types.
#include <emscripten.h>

#include <cstddef>
#include <new>
#include <string>
#include <string_view>

#include "base/byte_source.h"
#include "check/checker.h"
#include "check/print.h"
#include "page_io.h"
#include "run/driver.h"
#include "state/run_state.h"

namespace pilot::web {
namespace {

// The last check's JSON and problem, kept for the page to read.
std::string check_json;
std::string check_problem;

}  // namespace

extern "C" {

// Runs the lesson `program` (`length` bytes) as `pilot FILE` runs a file, or as `pilot -d
// FILE` when `trace` is not 0, with the page's answers and output. Stores the number of the
// last line run in `*last_line` and returns the exit status.
EMSCRIPTEN_KEEPALIVE int pilot_web_run(const char* program, size_t length, int trace,
                                       int* last_line) {
  *last_line = 0;
  try {
    page_output out;
    page_answers answers;
    page_observer observer(out);
    run_state run(out, answers);
    run.trace = trace != 0;
    run.observer = &observer;
    memory_source source(std::string_view(program, length));
    int status = run_program(run, source);
    *last_line = static_cast<int>(observer.last_line());
    return status;
  } catch (const std::bad_alloc&) {  // before the run could start, as the pilot command says
    constexpr std::string_view report = "** FATAL Error: Out of memory!\n";
    hand_to_page(report.data(), report.size());
    return RUN_FAILED;
  }
}

// Checks the lesson `text` (`length` bytes) as `pilot-check --format=json FILE` checks a file
// named `file_name`, with the rules it turns on by default, and returns what that prints: a
// JSON array of the findings. When the bytes cannot be checked as a lesson, the array is
// empty and pilot_web_check_problem says why. Both texts stay valid until the next check.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_check(const char* text, size_t length,
                                                 const char* file_name) {
  check::check_result result = check::check_lesson(file_name, std::string_view(text, length));
  check_problem = result.problem;
  check_json.clear();
  bool first = true;
  check::print_json_open(check_json);
  check::print_json(result.findings, first, check_json);
  check::print_json_close(first, check_json);
  return check_json.c_str();
}

// Why the last lesson checked could not be read as one, or "".
EMSCRIPTEN_KEEPALIVE const char* pilot_web_check_problem() { return check_problem.c_str(); }

// The interpreter's version, for the page to show.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_version() { return PILOT_VERSION; }

}  // extern "C"

}  // namespace pilot::web
