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

// Reads and runs lines until the run stops or the program ends.
// A line read before (a loop's) is looked for among the lines kept first.
void run_lines(run_state& run) {
  char line[MAX_LINE_CHARS + 1];
  line_cache kept_lines(run.trace || run.observer != nullptr);  // both show a line's text
  kept_line* last = nullptr;  // the line run last, when it is kept
  while (!run.stopped()) {
    kept_line* kept = kept_lines.pass(run.program, last);
    size_t length = 0;
    if (kept == nullptr) {
      line_span span = run.program.read_line(line);
      if (!span) break;
      length = span.length;
      if (run.keep_lines) kept = kept_lines.keep(run, line, span, last);
    }
    // A kept line keeps its text when it runs as text, is traced or is watched.
    const char* text = kept == nullptr ? line : kept->has_text ? kept->text() : nullptr;
    if (run.trace) echo_line(run.out, run.program.line_number, text);
    if (run.observer != nullptr) run.observer->line_run(run.program.line_number);
    if (text == nullptr || text[0] != '\0') {
      if (kept != nullptr) {
        kept_lines.run_line(run, *kept);
      } else {
        execute_line(run, text, length);
      }
    }
    last = kept;
    // A lesson whose output is lost has no one left to talk to.
    if (run.out.failed()) run.stop = run_stop::failed;
    if (run.line_budget > 0 && --run.line_budget == 0 && !run.stopped()) {
      run.stop = run_stop::ended;
      run.budget_spent = true;
    }
  }
}

}  // namespace

int run_program(run_state& run, byte_source& source) {
  run.program.attach(&source);
  try {
    run_lines(run);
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
