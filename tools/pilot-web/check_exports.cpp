// tools/pilot-web/check_exports.cpp: the checker's entry points, in the playground's module
// only (the learner's module leaves the checker out).
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"
#include "check/print.h"
#include "lesson_tokens.h"

namespace pilot::web {
namespace {

// The last check's JSON and problem, kept for the page to read.
std::string check_json;
std::string check_problem;
// The last tokens asked for: their count, then each token's start, end and kind.
std::vector<int32_t> token_values;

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

// The parts of the lesson `text` (`length` bytes) that the editor colours (lesson_tokens.h):
// their count, then the start, the end (in UTF-16 code units, as the editor counts its text)
// and the kind of each, valid until the next call.
EMSCRIPTEN_KEEPALIVE const int32_t* pilot_web_tokens(const char* text, size_t length) {
  std::string_view lesson(text, length);
  std::vector<lesson_token> tokens = lesson_tokens(lesson);
  std::vector<size_t*> offsets;
  offsets.reserve(2 * tokens.size());
  for (lesson_token& t : tokens) {
    offsets.push_back(&t.start);
    offsets.push_back(&t.end);
  }
  to_utf16_offsets(lesson, offsets);
  token_values.assign(1, static_cast<int32_t>(tokens.size()));
  for (const lesson_token& t : tokens) {
    token_values.push_back(static_cast<int32_t>(t.start));
    token_values.push_back(static_cast<int32_t>(t.end));
    token_values.push_back(static_cast<int32_t>(t.kind));
  }
  return token_values.data();
}

}  // extern "C"

}  // namespace pilot::web
