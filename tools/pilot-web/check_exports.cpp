// tools/pilot-web/check_exports.cpp: the checker's entry points, in the playground's module
// only (the learner's module leaves the checker out).
#include <emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "check/checker.h"
#include "check/print.h"

namespace pilot::web {
namespace {

// The last check's JSON and problem, kept for the page to read.
std::string check_json;
std::string check_problem;

}  // namespace

extern "C" {

// Checks the lesson `text` (`length` bytes) as `pilot-check --format=json FILE` checks a file
// named `file_name`, with the rules it turns on by default, and returns what that prints: a
// JSON array of the findings. When the bytes cannot be checked as a lesson, the array is
// empty and pilot_web_check_problem says why. Both texts stay valid until the next check.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_check(const char* text, size_t length,
                                                 const char* file_name) {
  check::check_result result = check::check_lesson(file_name, std::string_view(text, length));
  check_problem = result.problem;
  check_json.clear();
  bool first = true;
  check::print_json_open(check_json);
  check::print_json(result.findings, first, check_json);
  check::print_json_close(first, check_json);
  return check_json.c_str();
}

// Why the last lesson checked could not be read as one, or "".
EMSCRIPTEN_KEEPALIVE const char* pilot_web_check_problem() { return check_problem.c_str(); }

}  // extern "C"

}  // namespace pilot::web
