// src/state/report.cpp: error reports, ordinary (with the current line) and fatal.
#include "state/report.h"

#include <cstring>

namespace pilot {

// Nothing here allocates, so a report can still be printed when memory has run out.
void print_report_message(output& out, int code, const char* argument) {
  const char* message = error_message(code);
  const char* place = std::strstr(message, "%s");
  if (place == nullptr) {
    out.text(message);
    return;
  }
  out.bytes(message, static_cast<size_t>(place - message));
  out.text(argument != nullptr ? argument : "(null)");
  out.text(place + 2);
}

bool report_error(run_state& run, int code, const char* argument) {
  if (run.stopped()) return false;  // the run is over: nothing more belongs to it
  run.out.text("** Error: ");
  print_report_message(run.out, code, argument);
  run.out.text(" on line ");
  run.out.number(run.program.line_number);
  run.out.chr('\n');
  if (run.observer != nullptr)
    run.observer->reported(code, argument, run.program.line_number, false);
  return false;
}

bool report_fatal(run_state& run, int code, const char* argument) {
  if (run.stopped()) return false;
  run.out.text(FATAL_REPORT_START);
  print_report_message(run.out, code, argument);
  run.out.chr('\n');
  run.stop = run_stop::failed;
  run.fatal_code = code;
  if (run.observer != nullptr)
    run.observer->reported(code, argument, run.program.line_number, true);
  return false;
}

}  // namespace pilot
