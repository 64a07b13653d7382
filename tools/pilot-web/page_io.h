// tools/pilot-web/page_io.h: a run's output and answers in the browser module.
//
// The module runs in a Web Worker. What the lesson prints is handed to the worker's script,
// which passes it on to the page; an answer is awaited from the page without blocking
// anything: the read suspends the module (Asyncify) until the page sends the learner's
// bytes or closes the input, and resumes it with them.
#ifndef PILOT_WEB_PAGE_IO_H
#define PILOT_WEB_PAGE_IO_H

#include <cstddef>

#include "base/output.h"
#include "io/answer_source.h"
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

// The learner's answers, typed into the page, read in the buffer and by the lines of every
// answer source. The input ends when the page closes it (the learner's Ctrl-D); it stays ended.
class page_answers : public answer_source {
 protected:
  size_t refill(unsigned char* into, size_t room, bool& ended) override;
};

// Keeps the page up to date during a long stretch without answers: every so many lines it
// hands over what is buffered, at most once per interval. Remembers the last line run, so
// the page can place a fatal report, which names no line.
class page_observer : public run_observer {
 public:
  explicit page_observer(output& out) : out_(out) {}
  void line_run(line_no line) override;
  void condition_tested(line_no, bool) override {}
  line_no last_line() const { return last_line_; }

 private:
  output& out_;
  line_no last_line_ = 0;
  unsigned lines_since_look_ = 0;
  double last_flush_ms_ = 0;
};
}  // namespace pilot::web

#endif  // PILOT_WEB_PAGE_IO_H
