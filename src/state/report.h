// src/state/report.h: the one printer of error reports.
//
// An ordinary report names the current line, and the run goes on; a fatal one does not, and
// it stops the run: the line ends, and the driver ends the run after it. Both return false,
// so a failing step can `return report_error(...)` as its own result.
#ifndef PILOT_STATE_REPORT_H
#define PILOT_STATE_REPORT_H

#include <cstddef>
#include <string_view>

#include "base/errors.h"
#include "state/run_state.h"

namespace pilot {

// Prints error `code`'s message with `argument` in its place for one (or "(null)" when there
// is none) on `out`: the words of a report between its "** Error: " and its line.
void print_report_message(output& out, int code, const char* argument);

// Prints "** Error: <message> on line <n>", the argument (or "(null)" when there is none) in
// the message's one place for it, printed as data. Changes nothing else. Returns false.
bool report_error(run_state& run, int code, const char* argument);

// Prints "** FATAL Error: <message>" and stops the run as failed. Returns false.
bool report_fatal(run_state& run, int code, const char* argument);

// How a fatal report begins.
inline constexpr std::string_view FATAL_REPORT_START = "** FATAL Error: ";

// The fatal report of an error whose message takes no argument, for a main whose run could
// not start (no memory even for an output's buffers): handed to `write(data, count)` in
// pieces, with nothing allocated.
template <typename Write>
void write_fatal_report(int code, Write write) {
  std::string_view message = error_message(code);
  write(FATAL_REPORT_START.data(), FATAL_REPORT_START.size());
  write(message.data(), message.size());
  write("\n", size_t{1});
}

}  // namespace pilot

#endif  // PILOT_STATE_REPORT_H
