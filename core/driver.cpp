// core/driver.cpp: runs a program file line by line.
#include "core/driver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/dispatch.h"
#include "core/limits.h"
#include "core/output.h"
#include "core/program_file.h"
#include "core/report.h"
#include "core/state.h"
#include "flow/labels.h"
#include "vars/symbols.h"

namespace {

// Turns the command line into a run: run_pilot sets up output, opens the program, then reads it
// line by line and hands each non-empty line to execute_line. When reading stops, end_run dumps
// the tables if tracing, closes the file, writes out the buffer and leaves through end_process.
// The path is kept here because end_run names it when the program could not be read to its end.
const char* program_path = "";

// Every allocation of the run goes through operator new; when one fails the run ends with
// its report instead of an abort.
void out_of_memory() { fatal_error(ERR_NO_MEMORY, nullptr); }

// Returns the number of characters printed, capped at MAX_USAGE_STATUS: the name "pilot" gives 24
// + 5 = 29 before the cap.
int print_usage(const char* name) {
  if (name == nullptr) name = "(null)";
  out_text("Usage: ");
  out_text(name);
  out_text(" [-d] <filename>\n");
  out_flush();
  size_t printed = std::strlen("Usage:  [-d] <filename>\n") + std::strlen(name);
  return printed > MAX_USAGE_STATUS ? MAX_USAGE_STATUS : static_cast<int>(printed);
}

}  // namespace

void open_program(const char* path) {
  program_path = path;
  if (!open_program_file(path)) {
    out_text("** Fatal error: Could not open '");
    out_text(path);
    out_text("'!\n");
    end_run(RUN_FAILED);
  }
  clear_labels();
}

void end_run(int status) {
  if (trace) {
    out_text("\nDump of symbol table:\n");
    dump_symbols();
    out_text("\nDump of label table:\n");
    dump_labels();
  }
  // Copied first, because close_program_file sets program_read_error back to 0.
  int read_error = program_read_error;
  close_program_file();
  out_flush();
  if (read_error != 0) {  // the program was not read to its end
    std::fprintf(stderr, "pilot: error reading '%s': %s\n", program_path,
                 std::strerror(read_error));
    status = RUN_FAILED;
  }
  end_process(status);
}

int run_pilot(int argc, char** argv) {
  out_init();
  if (argc == 3) {
    trace = 1;
  } else if (argc != 2) {
    return print_usage(argc > 0 ? argv[0] : nullptr);
  }
  std::set_new_handler(out_of_memory);
  open_program(argv[argc - 1]);

  char line[MAX_LINE_CHARS + 1];
  while (read_program_line(line)) {
    if (trace) {
      out_char(' ');
      if (line_number >= 0 && line_number < 10) out_char(' ');
      out_number(line_number);
      out_text(" > ");
      out_text(line);
      out_char('\n');
    }
    if (line[0] != '\0') execute_line(line);
    // A budget of 0 is never counted down; a budget of 1 ends the run right after this line, even
    // an empty one.
    if (line_budget > 0 && --line_budget == 0) end_run(RUN_OK);
  }
  end_run(RUN_OK);
}
