// tools/pilot-web/page_io.cpp: output to the page, answers from it.
#include "page_io.h"

#include <emscripten.h>

#include "base/byte_source.h"
#include "state/report.h"

namespace pilot::web {
namespace {

// The clock is looked at every so many lines, as a look costs more than running a line.
constexpr unsigned LINES_BETWEEN_CLOCK_LOOKS = 1024;
// A lesson that reports in a loop reports without end: the page is told of this many, and
// then of how many more there were.
constexpr unsigned MAX_REPORTS_TOLD = 1000;
// What a long run prints reaches the page at least this often (about 20 times a second).
constexpr double FLUSH_INTERVAL_MS = 50;

// The worker's script (web/page/worker.js) sets these functions on the module object.
EM_JS(void, print_on_page, (const char* data, size_t count),
      { Module.pilotPrint(HEAPU8.subarray(data, data + count)); });

// The A: line of an answer just read; the last match on `line` that tested it, and its result.
EM_JS(void, tell_page_answered, (int line), { Module.pilotAnswered(line); });
EM_JS(void, tell_page_matched, (int line, int matched), { Module.pilotMatched(line, matched); });
// The A: line about to read an answer, and the variable it reads it into ("" for none).
EM_JS(void, tell_page_awaited, (int line, const char* target),
      { Module.pilotAwaited(line, UTF8ToString(target)); });

// A report: error `code`, fatal or not, with its message, of pilot's line `pilot_line`, at
// `line` of the editor (0: no line of the lesson), from byte `column` of it (1 unless a long
// line was cut).
EM_JS(void, tell_page_report,
      (int code, int fatal, const char* message, int pilot_line, int line, int column),
      { Module.pilotReport(code, fatal > 0, UTF8ToString(message), pilot_line, line, column); });
EM_JS(void, tell_page_reports_untold, (unsigned count), { Module.pilotReportsUntold(count); });

// Waits until the page has sent bytes of an answer or closed the input; copies at most
// `room` of them into `into` and returns how many, 0 once the input is closed.
EM_ASYNC_JS(int, wait_for_page_input, (unsigned char* into, size_t room),
            { return await Module.pilotReadInput(into, room); });

}  // namespace

void hand_to_page(const char* data, size_t count) { print_on_page(data, count); }

bool page_output::deliver(const char* data, size_t count) {
  hand_to_page(data, count);
  return true;
}

size_t page_answers::refill(unsigned char* into, size_t room, bool& ended) {
  int n = wait_for_page_input(into, room);
  ended = n <= 0;
  return n <= 0 ? 0 : static_cast<size_t>(n);
}

void page_answers::answer_taken(answer_read result, const char*) {
  if (result == answer_read::answer && observer_ != nullptr) observer_->answer_read();
}

void page_observer::answer_read() {
  tell_last_match();
  grading_.answer_read();
  tell_page_answered(static_cast<int>(last_line_));
}

void page_observer::answer_awaited(line_no line, const char* target) {
  // The matches of the answer before are done: a learner who leaves now keeps its result.
  tell_last_match();
  tell_page_awaited(static_cast<int>(line), target);
}

void page_observer::match_done(line_no line, bool matched) { grading_.match_done(line, matched); }

void page_observer::tell_last_match() {
  bool graded = grading_.open() && grading_.graded();
  grading_.close();
  if (graded) {
    tell_page_matched(static_cast<int>(grading_.match_line()), grading_.right() ? 1 : 0);
  }
}

void page_observer::reported(int code, const char* argument, line_no line, bool fatal) {
  if (++reports_ > MAX_REPORTS_TOLD) return;
  // A fatal report may come when a search for a label has read on past the line that ran.
  if (fatal) line = last_line_;
  string_output message;
  print_report_message(message, code, argument);
  if (!places_read_) {
    places_read_ = true;
    memory_source source(program_);
    places_.read(source);
  }
  debug::editor_place place = places_.place(line);
  tell_page_report(code, fatal ? 1 : 0, message.str().c_str(), static_cast<int>(line),
                   static_cast<int>(place.physical), place.column);
}

void page_observer::run_over() {
  tell_last_match();
  if (reports_ > MAX_REPORTS_TOLD) tell_page_reports_untold(reports_ - MAX_REPORTS_TOLD);
}

void page_observer::line_run(line_no line) {
  last_line_ = line;
  if (++lines_since_look_ < LINES_BETWEEN_CLOCK_LOOKS) return;
  lines_since_look_ = 0;
  double now = emscripten_get_now();
  if (now - last_flush_ms_ < FLUSH_INTERVAL_MS) return;
  last_flush_ms_ = now;
  out_.flush();
  // Even with nothing new, the page gets its turn: what it holds back of a burst before the
  // interval was over goes out now, however long the lesson runs on without printing.
  hand_to_page(nullptr, 0);
}

}  // namespace pilot::web
