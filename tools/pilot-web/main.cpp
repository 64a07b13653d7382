// tools/pilot-web/main.cpp: the browser module: the interpreter's entry points for the page.
//
// The page's worker (web/page/worker.js) calls pilot_web_run once per module instance; the
// page ends a run from outside by terminating the worker, so nothing here needs a way to
// be stopped.
#include <emscripten.h>

#include <cstddef>
#include <new>
#include <string_view>

#include "io/program_source.h"
#include "run/driver.h"
#include "state/run_state.h"
#include "page_io.h"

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

// The interpreter's version, for the page to show.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_version() { return PILOT_VERSION; }

}  // extern "C"
