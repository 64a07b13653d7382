// src/run/driver.h: running a program line by line, and the end of a run.
#ifndef PILOT_RUN_DRIVER_H
#define PILOT_RUN_DRIVER_H

#include "base/byte_source.h"
#include "state/run_state.h"

namespace pilot {

// Exit statuses of a run that got past the command line.
constexpr int RUN_OK = 0;      // the end of the program, or E: outside any routine
constexpr int RUN_FAILED = 1;  // a fatal report, or the program could not be opened or read

// Runs the program in `source` from its first line until the run stops, then ends the run.
// Returns its exit status.
int run_program(run_state& run, byte_source& source);

// For a program file that could not be opened: prints "** Fatal error: Could not open
// '<path>'!" and ends the run. Returns RUN_FAILED.
int fail_to_open(run_state& run, const char* path);

// Ends the run: prints the trace dumps when tracing and writes out what is buffered. Returns
// the exit status: RUN_FAILED after a fatal report, a failed read of the program or output
// that could not be written, else RUN_OK.
int end_run(run_state& run);

}  // namespace pilot

#endif  // PILOT_RUN_DRIVER_H
