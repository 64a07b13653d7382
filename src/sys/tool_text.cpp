// src/sys/tool_text.cpp: a tool's help, version and messages.
#include "sys/tool_text.h"

#include <cerrno>
#include <cstring>

#include "sys/visible_text.h"

namespace pilot {

// The pieces bring their own last line feeds, so each "\n" added here makes a blank line. With an
// empty summary the option lines follow the usage directly.
std::string help_text(const tool_about& tool, std::string_view option_lines) {
  std::string text(tool.usage);
  if (!tool.summary.empty()) {
    text += "\n";
    text += tool.summary;
    text += "\n";
  }
  text += option_lines;
  if (!tool.closing.empty()) {
    text += "\n";
    text += tool.closing;
  }
  return text;
}

std::string version_text(const tool_about& tool) {
  return std::string(tool.name) + " " + PILOT_VERSION + "\n";
}

void report(output& err, std::string_view tool, std::string_view message) {
  std::string text(tool);
  text += ": ";
  // Only the message is escaped. The closing line feed is added afterwards, or it would show as
  // \x0a.
  append_visible(text, message);
  text += "\n";
  err.text(text);
}

void report_usage_error(output& err, const tool_about& tool, std::string_view message) {
  report(err, tool.name, message);
  // Written straight to `err`, since report() would show the line feeds of the usage as \x0a.
  err.text(std::string(tool.usage) + "Try '" + std::string(tool.name) + " --help' for more.\n");
}

void report_output_failure(output& err, std::string_view tool, const output& out) {
  if (out.error() == EPIPE) return;
  // With an error of 0 there is no errno to explain, so fixed words replace strerror's.
  report(err, tool,
         std::string("cannot write standard output: ") +
             (out.error() != 0 ? std::strerror(out.error()) : "the output failed"));
}

}  // namespace pilot
