// tools/pilot-web/page_io.cpp: output to the page, answers from it.
#include "page_io.h"

#include <emscripten.h>

namespace pilot::web {
namespace {

// The clock is looked at every so many lines, as a look costs more than running a line.
constexpr unsigned LINES_BETWEEN_CLOCK_LOOKS = 1024;
// What a long run prints reaches the page at least this often (about 20 times a second).
constexpr double FLUSH_INTERVAL_MS = 50;

// The worker's script (web/page/worker.js) sets these functions on the module object.
EM_JS(void, print_on_page, (const char* data, size_t count),
      { Module.pilotPrint(HEAPU8.subarray(data, data + count)); });

// The A: line of an answer just read; the last match on `line` that tested it, and its result.
EM_JS(void, tell_page_answered, (int line), { Module.pilotAnswered(line); });
EM_JS(void, tell_page_matched, (int line, int matched), { Module.pilotMatched(line, matched); });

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
  answer_seen_ = true;
  tell_page_answered(static_cast<int>(last_line_));
}

void page_observer::match_done(line_no line, bool matched) {
  if (!answer_seen_) return;
  match_pending_ = true;
  match_line_ = line;
  matched_ = matched;
}

void page_observer::tell_last_match() {
  if (!match_pending_) return;
  match_pending_ = false;
  tell_page_matched(static_cast<int>(match_line_), matched_ ? 1 : 0);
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
