// src/sys/tool_text.h: what every tool of pilot says about itself, the one way: its help
// around its options' table (sys/options.h), its version, and its messages on standard
// error, "TOOL: MESSAGE", where every byte a user gave (a file name, an argument) is shown as
// visible_text shows it, so that nothing printed can play on a terminal.
#ifndef PILOT_SYS_TOOL_TEXT_H
#define PILOT_SYS_TOOL_TEXT_H

#include <span>
#include <string>
#include <string_view>

#include "base/output.h"
#include "sys/options.h"

namespace pilot {

// A tool, as its help and its messages name it.
struct tool_about {
  std::string_view name;     // "pilot-check"
  std::string_view usage;    // its forms, a line each: "Usage: pilot-check [OPTIONS] FILE...\n"
  std::string_view summary;  // what it does, the lines before the options; "" for none
  std::string_view closing;  // the lines after them: exit statuses, where to read more
};

// The help: the usage, the summary after a blank line (when there is one), a blank line, the
// options' lines, a blank line and the closing lines.
std::string help_text(const tool_about& tool, std::string_view option_lines);
template <typename T>
std::string help_text(const tool_about& tool, std::span<const option_row<T>> rows) {
  return help_text(tool, options_help(rows));
}
template <typename T, size_t N>
std::string help_text(const tool_about& tool, const option_row<T> (&rows)[N]) {
  return help_text(tool, options_help(rows));
}

// "NAME VERSION\n".
std::string version_text(const tool_about& tool);

// Prints "TOOL: MESSAGE\n" on `err`, the message as visible_text shows it (a message is one
// line: a line feed in it is shown as \x0a).
void report(output& err, std::string_view tool, std::string_view message);

// Prints a usage error: the report, the usage and "Try 'TOOL --help' for more.".
void report_usage_error(output& err, const tool_about& tool, std::string_view message);

// After `out` failed, says that standard output could not be written, unless the reader
// closed the pipe: it wanted no more, and a tool that SIGPIPE ends would say nothing.
void report_output_failure(output& err, std::string_view tool, const output& out);

}  // namespace pilot

#endif  // PILOT_SYS_TOOL_TEXT_H
