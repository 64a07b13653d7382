// tools/pilot-web/results_exports.cpp: the results of a class in the playground's module: the
// records and the lesson handed over one file at a time, then the page and the CSV that
// pilot-test --report and --results make of them, by the same code (src/tester/).
//
// The page's results worker (web/page/results_worker.js) calls pilot_web_results_clear,
// then pilot_web_results_lesson and pilot_web_results_add for each file (the records, zips of
// them), then pilot_web_results_make, and reads the page, the CSV and the messages. The records
// are marked on the lesson given, as pilot-test --lesson marks them: a browser has no folder to
// find the lesson a record names in.
#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "base/output.h"
#include "sys/visible_text.h"
#include "tester/class_results.h"
#include "tester/exit_status.h"
#include "tester/lesson_file.h"
#include "tester/record.h"
#include "tester/record_inputs.h"
#include "tester/report.h"
#include "tester/results.h"

namespace pilot::web {
namespace {

// What the page handed over, and what was made of it, kept for the page to read.
tester::record_inputs inputs;
std::optional<tester::lesson_file> lesson;
std::string page;
std::string csv;
std::string messages;

}  // namespace

extern "C" {

// Forgets the files handed over and what was made of them.
EMSCRIPTEN_KEEPALIVE void pilot_web_results_clear() {
  inputs = tester::record_inputs();
  lesson.reset();
  page.clear();
  csv.clear();
  messages.clear();
}

// 1 when a file of this name is one the results read (a record, a zip of records): a folder's
// other files are not handed over.
EMSCRIPTEN_KEEPALIVE int pilot_web_results_wants(const char* name) {
  return tester::is_record_file_name(name) || tester::is_zip_file_name(name) ? 1 : 0;
}

// The most bytes the records may hold together, as pilot-test takes them.
EMSCRIPTEN_KEEPALIVE double pilot_web_results_limit() {
  return static_cast<double>(tester::MAX_RECORDS_BYTES);
}

// "" when the file `name` of `size` bytes may be handed over: the lesson (`is_lesson`) or a
// file of records; else why not, which is kept among the messages.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_results_refuse(const char* name, double size,
                                                          int is_lesson) {
  static std::string problem;
  auto bytes = static_cast<size_t>(size);
  if (is_lesson != 0) {
    problem.clear();
    if (bytes > tester::MAX_LESSON_BYTES) {
      lesson = tester::lesson_file();
      lesson->path = name;
      lesson->problem = "cannot read the lesson '" + visible(name) + "': it is larger than " +
                        std::to_string(tester::MAX_LESSON_BYTES >> 20) +
                        " MiB, far more than a lesson";
      problem = lesson->problem;
    }
  } else {
    problem = tester::record_room_problem(name, bytes, inputs);
    if (!problem.empty()) inputs.problems.push_back(problem);
  }
  return problem.c_str();
}

// The lesson the records are marked on: `name` (as the page shows it) and its `length` bytes.
// Returns "" or why it is no lesson.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_results_lesson(const char* name, const char* bytes,
                                                          size_t length) {
  lesson = tester::lesson_from_bytes(std::string(bytes, length), name, name);
  return lesson->problem.c_str();
}

// A file of records: a record, or a zip of them, named `name` (its path in a folder dropped).
EMSCRIPTEN_KEEPALIVE void pilot_web_results_add(const char* name, const char* bytes,
                                                size_t length) {
  tester::add_record_bytes(name, "", std::string(bytes, length), true, inputs);
}

// Reads and marks the records, as of `now` (seconds since 1970, for the page's date); returns
// pilot-test's exit status for them. The page, the CSV ("" when the records are of more than
// one lesson) and the messages are read after it.
EMSCRIPTEN_KEEPALIVE int pilot_web_results_make(double now) {
  tester::class_request request;
  request.inputs = std::move(inputs);
  inputs = tester::record_inputs();
  string_output err;
  if (!lesson || !lesson->problem.empty()) {
    err.text("pilot-test: " +
             (lesson ? lesson->problem : std::string("give the lesson the records were made on")) +
             "\n");
    messages = err.str();
    return tester::TEST_USAGE_ERROR;
  }
  request.lesson = lesson;
  tester::class_results results = tester::read_class(request, err);
  string_output table;
  int status = std::max(results.status, tester::show_results(results, table, err));
  page = tester::report_page(results, static_cast<std::time_t>(now));
  csv = table.str();
  messages = err.str();
  return status;
}

EMSCRIPTEN_KEEPALIVE const char* pilot_web_results_page() { return page.c_str(); }
EMSCRIPTEN_KEEPALIVE size_t pilot_web_results_page_length() { return page.size(); }
EMSCRIPTEN_KEEPALIVE const char* pilot_web_results_csv() { return csv.c_str(); }
EMSCRIPTEN_KEEPALIVE size_t pilot_web_results_csv_length() { return csv.size(); }
EMSCRIPTEN_KEEPALIVE const char* pilot_web_results_messages() { return messages.c_str(); }

}  // extern "C"

}  // namespace pilot::web
