// tools/pilot-web/page_io.h: a run's output and answers in the browser module.
//
// The module runs in a Web Worker. What the lesson prints is handed to the worker's script,
// which passes it on to the page; an answer is awaited from the page without blocking
// anything: the read suspends the module (Asyncify) until the page sends the learner's
// bytes or closes the input, and resumes it with them.
#ifndef PILOT_WEB_PAGE_IO_H
#define PILOT_WEB_PAGE_IO_H

#include <cstddef>
#include <string_view>

#include "base/output.h"
#include "debug/lesson_map.h"
#include "io/answer_source.h"
#include "run/answer_grading.h"
#include "state/run_state.h"

namespace pilot::web {

// Hands `count` bytes straight to the page, without a buffer.
void hand_to_page(const char* data, size_t count);

// Hands every delivered block to the page.
class page_output : public output {
 public:
  ~page_output() override { flush(); }

 protected:
  bool deliver(const char* data, size_t count) override;
};

class page_observer;

// The learner's answers, typed into the page, read in the buffer and by the lines of every
// answer source. The input ends when the page closes it (the learner's Ctrl-D); it stays
// ended. Each answer read is told to `observer`, when set.
class page_answers : public answer_source {
 public:
  void tell(page_observer* observer) { observer_ = observer; }

 protected:
  size_t refill(unsigned char* into, size_t room, bool& ended) override;
  void answer_taken(answer_read result, const char* line) override;

 private:
  page_observer* observer_ = nullptr;
};

// Keeps the page up to date during a long stretch without answers: every so many lines it
// hands over what is buffered, at most once per interval. Remembers the last line run, so
// the page can place a fatal report, which names no line. Tells the page the A: line each
// answer was read on and, when the next answer is awaited or the run is over, the match that
// grades it (run/answer_grading.h), which a learner page reports to a learning platform as
// right or wrong. Tells the page each report as a value, at its place in the editor
// (a fatal one at the last line run), the first MAX_REPORTS_TOLD of them and then how many
// more there were.
class page_observer : public run_observer {
 public:
  // A run of `program`, which stays valid during the run, printing on `out`.
  page_observer(output& out, std::string_view program) : out_(out), program_(program) {}
  void line_run(line_no line) override;
  void condition_tested(line_no, bool) override {}
  void match_done(line_no line, bool matched) override;
  void reported(int code, const char* argument, line_no line, bool fatal) override;
  // Tells the page the A: line about to read an answer, and its variable: a learner page
  // guards an answer for a "#" variable, and fills in the learner's name.
  void answer_awaited(line_no line, const char* target) override;
  void answer_read();
  void run_over();
  line_no last_line() const { return last_line_; }

 private:
  void tell_last_match();

  output& out_;
  std::string_view program_;
  debug::lesson_map places_;  // read at the first report
  bool places_read_ = false;
  unsigned reports_ = 0;
  line_no last_line_ = 0;
  unsigned lines_since_look_ = 0;
  double last_flush_ms_ = 0;
  answer_grading grading_;  // the answer read last, and the match that grades it
};
}  // namespace pilot::web

#endif  // PILOT_WEB_PAGE_IO_H
