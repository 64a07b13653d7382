// core/driver.h: the command line, the read-and-execute loop and the end of a run.
#ifndef PILOT_CORE_DRIVER_H
#define PILOT_CORE_DRIVER_H

// Exit statuses of a run that got past the command line.
constexpr int RUN_OK = 0;      // the end of the program, or E: outside any routine
constexpr int RUN_FAILED = 1;  // a fatal report, or the program could not be opened

// Runs the interpreter on its command line; returns only the usage status.
int run_pilot(int argc, char** argv);

// Opens the program file or ends the run with the open failure message.
void open_program(const char* path);

// Prints the trace dumps when tracing, closes the program and ends the process.
[[noreturn]] void end_run(int status);

// Ends the process with the status, everything printed having been written out. The pilot
// command defines it in core/end_process.cpp; a harness that runs many programs in one
// process links its own.
[[noreturn]] void end_process(int status);

#endif  // PILOT_CORE_DRIVER_H
