// tools/pilot-web/main.cpp: the browser module's entry points for a run, a learner's record,
// a lesson's title and the version: all that the learner's module holds; the playground's
// module adds the editor's (editor_exports.cpp).
//
// The page's worker (web/page/worker.js) calls pilot_web_run in one module instance, run
// after run; the page ends a run from outside by terminating the worker, so nothing here
// needs a way to be stopped. Another instance, in a worker of its own that runs nothing,
// answers the editor's questions (the checker's findings, hovers ...) as the teacher types,
// or pilot_web_record when a learner saves a record.
#include <emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "base/byte_source.h"
#include "learner/lesson_title.h"
#include "page_io.h"
#include "run/driver.h"
#include "state/report.h"
#include "state/run_state.h"
#include "tester/page_record.h"

namespace pilot::web {
namespace {

// The last title asked for, kept for the page to read.
std::string last_title;
// The last record made, kept for the page to read.
tester::page_record last_record;

// The value of a variable at the end of a run, for the page.
EM_JS(void, tell_page_value, (const char* name, const char* text, int number),
      { Module.pilotValue(UTF8ToString(name), UTF8ToString(text), number); });

// Tells the page the value of each variable named in `names` (one a line) that the run has.
void tell_watched_values(run_state& run, std::string_view names) {
  while (!names.empty()) {
    size_t end = names.find('\n');
    std::string name(names.substr(0, end));
    names = end == std::string_view::npos ? std::string_view() : names.substr(end + 1);
    const symbol* v = run.symbols.find(name);
    if (v != nullptr) tell_page_value(v->name, v->text(), v->number);
  }
}

}  // namespace

extern "C" {

// Runs the lesson `program` (`length` bytes) as `pilot FILE` runs a file, or as `pilot -d
// FILE` when `trace` is not 0, with the page's answers and output. Stores the number of the
// last line run in `*last_line` and returns the exit status. At the end, tells the page the
// values of the variables named in `watched` (one a line, "" for none) that the run has.
EMSCRIPTEN_KEEPALIVE int pilot_web_run(const char* program, size_t length, int trace,
                                       int* last_line, const char* watched) {
  *last_line = 0;
  try {
    std::string_view lesson(program, length);
    page_output out;
    page_answers answers;
    page_observer observer(out, lesson);
    answers.tell(&observer);
    run_state run(out, answers);
    run.trace = trace != 0;
    run.observer = &observer;
    memory_source source(lesson);
    int status = run_program(run, source);
    *last_line = static_cast<int>(observer.last_line());
    observer.run_over();
    tell_watched_values(run, watched);
    return status;
  } catch (const std::bad_alloc&) {  // before the run could start, as the pilot command says
    write_fatal_report(ERR_NO_MEMORY, hand_to_page);
    return RUN_FAILED;
  }
}

// Makes the record of a learner's run of the lesson `program` (`length` bytes) with the
// answers in `answers` (`answers_length` bytes, each ended by a line feed): the lesson's file
// name and title as the page was made, the variables holding the learner's name and the score
// ("" for none), the score's maximum (-1 for none), the date (ISO 8601, UTC) and the score that
// passes ("" for none, else its digits). Returns the record, "" when none could be made; its
// length, file name and problem are read after it.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_record(const char* program, size_t length,
                                                  const char* answers, size_t answers_length,
                                                  const char* lesson_name, const char* title,
                                                  const char* learner_variable,
                                                  const char* score_variable, int out_of,
                                                  const char* date, const char* mastery) {
  tester::page_record_request request;
  request.lesson = std::string_view(program, length);
  std::string_view given(answers, answers_length);
  for (size_t end; (end = given.find('\n')) != std::string_view::npos;
       given.remove_prefix(end + 1)) {
    request.answers.emplace_back(given.substr(0, end));
  }
  request.lesson_name = lesson_name;
  request.title = title;
  request.learner_variable = learner_variable;
  request.score_variable = score_variable;
  request.out_of = out_of;
  if (*mastery != '\0') request.mastery = std::atoi(mastery);
  request.date = date;
  last_record = tester::make_page_record(request);
  return last_record.text.c_str();
}
EMSCRIPTEN_KEEPALIVE size_t pilot_web_record_length() { return last_record.text.size(); }
EMSCRIPTEN_KEEPALIVE const char* pilot_web_record_name() { return last_record.file_name.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* pilot_web_record_problem() { return last_record.problem.c_str(); }

// The title a page made of the lesson `text` (`length` bytes) shows, as pilot-page gives it: its
// first remark with text, or "" when it has none. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_title(const char* text, size_t length) {
  last_title = lesson_title(std::string_view(text, length));
  return last_title.c_str();
}

// The interpreter's version, for the page to show.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_version() { return PILOT_VERSION; }

}  // extern "C"

}  // namespace pilot::web
