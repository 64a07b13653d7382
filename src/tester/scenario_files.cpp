// src/tester/scenario_files.cpp: reading scenario files, and where their lessons are.
#include "tester/scenario_files.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "sys/tool_text.h"
#include "sys/visible_text.h"
#include "sys/whole_file.h"
#include "tester/escapes.h"
#include "tester/scenario_parser.h"

namespace pilot::tester {

namespace {

// Reads a scenario file whole; "" or what went wrong.
std::string read_scenario_file(const std::string& path, std::string& bytes) {
  // Set by the read and used only when it failed; the other outcomes have messages of their own.
  int error = 0;
  switch (read_whole_file(path, MAX_SCENARIO_FILE_BYTES, bytes, error)) {
    case whole_file_read::done: return "";
    case whole_file_read::failed: return std::strerror(error);
    case whole_file_read::directory: return "it is a directory";
    case whole_file_read::not_regular: return "it is no regular file (a pipe or a device)";
    case whole_file_read::too_large: break;
  }
  // The shift turns bytes back into MiB, so the message follows the constant: 64.
  return "it is larger than " + std::to_string(MAX_SCENARIO_FILE_BYTES >> 20) +
         " MiB, far more than a scenario file";
}

}  // namespace

bool load_scenario_file(const std::string& path, loaded_file& into, output& err) {
  // Set before parsing, since lesson_path later resolves lessons against this path.
  into.file.path = path;
  std::string shown = visible(path);
  std::string problem = read_scenario_file(path, into.text);
  if (!problem.empty()) {
    report(err, "pilot-test", "cannot read '" + path + "': " + problem);
    return false;
  }
  std::vector<format_error> errors;
  if (parse_scenario_file(into.text, into.file, errors)) return true;
  for (const format_error& error : errors) {
    std::string where = error.line == 0 ? shown : shown + ":" + std::to_string(error.line);
    err.text(where + ": " + error.message + "\n");
  }
  return false;
}

std::string lesson_path(const scenario_file& file, const scenario& s) {
  // For tests/a.txt and ../x.pil this gives x.pil. A file named without a folder has an empty
  // parent, which leaves the lesson's name as written; an absolute lesson path replaces the
  // folder. No link on disk is followed.
  std::filesystem::path folder = std::filesystem::path(file.path).parent_path();
  return (folder / s.lesson).lexically_normal().string();
}

}  // namespace pilot::tester
