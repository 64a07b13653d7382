// src/run/driver.cpp: runs a program line by line.
#include "run/driver.h"

#include <new>

#include "run/dispatch.h"
#include "run/line_cache.h"
#include "state/report.h"

namespace pilot {

namespace {

void echo_line(output& out, line_no number, const char* line) {
  out.chr(' ');
  if (number >= 0 && number < 10) out.chr(' ');
  out.number(number);
  out.text(" > ");
  out.text(line);
  out.chr('\n');
}

// After each line: a lesson whose output is lost has no one left to talk to, and a line
// budget may be spent.
void end_line(run_state& run) {
  if (run.out.failed()) run.stop = run_stop::failed;
  if (run.line_budget > 0 && --run.line_budget == 0 && !run.stopped()) {
    run.stop = run_stop::ended;
    run.budget_spent = true;
  }
}

// False when the observer ended the run there (a debugger whose client left): the line is
// not run. Always inlined: in the browser module a debugged run waits inside the observer's
// call, so the function that makes it is instrumented for the wait (Asyncify), which a call
// of its own would make every shown run pay for (tools/pilot-web/CMakeLists.txt).
[[gnu::always_inline]] inline bool show_line(run_state& run, const char* text) {
  if (run.trace) echo_line(run.out, run.program.line_number, text);
  if (run.observer != nullptr) run.observer->line_run(run.program.line_number);
  return !run.stopped();
}

// Reads and runs lines until the run stops or the program ends. A line read before (a
// loop's) is looked for among the lines kept first. With `shown` (tracing or an observer),
// every line's text is shown, and a kept line keeps its text; a run without them has a loop
// of its own, which never looks at either.
template <bool shown>
void run_lines(run_state& run) {
  char line[MAX_LINE_CHARS + 1];
  line_cache kept_lines(shown);
  kept_line* last = nullptr;  // the line run last, when it is kept
  while (!run.stopped()) {
    kept_line* kept = kept_lines.pass(run.program, last);
    size_t length = 0;
    if (kept == nullptr) {
      const line_span& span = run.program.read_line(line);
      if (!span) break;
      length = span.length;
      kept = kept_lines.keep(run, line, span, last);
    }
    if constexpr (shown) {
      if (!show_line(run, kept != nullptr ? kept->text() : line)) break;
    }
    if (kept != nullptr) {
      kept_lines.run_line(run, *kept);  // a kept line is never empty
    } else if (line[0] != '\0') {
      execute_line(run, line, length);
    }
    last = kept;
    end_line(run);
  }
}

// The same without the line cache: every line read and cut anew.
void run_lines_plainly(run_state& run) {
  char line[MAX_LINE_CHARS + 1];
  while (!run.stopped()) {
    const line_span& span = run.program.read_line(line);
    if (!span) break;
    if (!show_line(run, line)) break;
    if (line[0] != '\0') execute_line(run, line, span.length);
    end_line(run);
  }
}

}  // namespace

int run_program(run_state& run, byte_source& source) {
  run.program.attach(&source);
  try {
    if (run.keep_lines) {
      if (run.trace || run.observer != nullptr) {
        run_lines<true>(run);
      } else {
        run_lines<false>(run);
      }
    } else {
      run_lines_plainly(run);
    }
  } catch (const std::bad_alloc&) {
    // Any allocation of the run may fail; the line stops where it was, as after any fatal
    // report.
    report_fatal(run, ERR_NO_MEMORY, nullptr);
  }
  return end_run(run);
}

int fail_to_open(run_state& run, const char* path) {
  run.out.text("** Fatal error: Could not open '");
  run.out.text(path);
  run.out.text("'!\n");
  run.stop = run_stop::failed;
  return end_run(run);
}

int end_run(run_state& run) {
  if (run.trace) {
    run.out.text("\nDump of symbol table:\n");
    run.symbols.dump(run.out);
    run.out.text("\nDump of label table:\n");
    run.labels.dump(run.out);
  }
  bool written = run.out.flush();
  byte_source* source = run.program.source();
  bool read_whole = source == nullptr || source->read_error() == 0;
  return run.stop != run_stop::failed && written && read_whole ? RUN_OK : RUN_FAILED;
}

}  // namespace pilot
