// src/io/answer_source.h: where the learner's answers come from, a line at a time.
//
// Every source shares one buffer and one reading of lines, by the line rules of
// src/base/line_rules.h; a source only says how more bytes come in (refill). The pilot
// command reads standard input (fd_answers), the browser module the page (page_answers), tests
// a text (string_answers), the lesson tester a scenario's answers.
#ifndef PILOT_IO_ANSWER_SOURCE_H
#define PILOT_IO_ANSWER_SOURCE_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace pilot {

// What a read of an answer gave.
enum class answer_read {
  answer,    // an answer, in the line
  ended,     // the input has ended (or failed) before a single character; it stays ended
  none_yet,  // no answer yet, and the source does not wait for one (a scripted learner with no
             // more to type): the run stops where it asks
};

class answer_source {
 public:
  answer_source();
  virtual ~answer_source() = default;
  answer_source(const answer_source&) = delete;
  answer_source& operator=(const answer_source&) = delete;

  // Reads the next answer into `line` (room for MAX_TEXT_CHARS + 1), without its line end;
  // `line` is untouched unless an answer was read. When the bytes stop coming (none yet) in
  // the middle of a line, the part read is the answer, as at the end of the input.
  answer_read read_answer(char* line);

  // True when the last read_answer had to wait for the system, so time may have passed.
  bool last_read_waited() const { return waited_; }

  // True when the next read_answer is served from what is already at hand, with no read
  // that may wait: the prompt need not be written out before it. False when unsure.
  bool line_ready() const;

 protected:
  // Puts at most `room` more bytes of the input into `into` and returns how many. 0 when there
  // are none, with `ended` set when the input has ended, left false when there are none yet.
  virtual size_t refill(unsigned char* into, size_t room, bool& ended) = 0;
  // True when a refill may wait (for a terminal, a pipe, the page).
  virtual bool refill_may_wait() const { return true; }
  // Told of every read: its result, and the answer when there was one.
  virtual void answer_taken(answer_read, const char* /*line*/) {}

 private:
  friend struct answer_bytes;
  bool fill();  // makes sure a byte is buffered; false when none is left, or none yet

  std::unique_ptr<unsigned char[]> buffer_;
  size_t used_ = 0;
  size_t pos_ = 0;
  bool ended_ = false;     // the end of the input or a read error was met
  bool none_yet_ = false;  // the last refill had no bytes yet
  bool waited_ = false;
};

// Answers read from a file descriptor. A closed or failing input reads as ended.
class fd_answers : public answer_source {
 public:
  explicit fd_answers(int fd) : fd_(fd) {}
  // Reads at most this many bytes a call (0: as many as the buffer takes), as a pipe may cut
  // them.
  size_t max_read_bytes = 0;

 protected:
  size_t refill(unsigned char* into, size_t room, bool& ended) override;

 private:
  int fd_;
};

// Answers given as one text, the lines in order; the input ends behind them.
class string_answers : public answer_source {
 public:
  explicit string_answers(std::string_view text) : text_(text) {}

 protected:
  size_t refill(unsigned char* into, size_t room, bool& ended) override;
  bool refill_may_wait() const override { return false; }

 private:
  std::string text_;
  size_t pos_ = 0;
};

}  // namespace pilot

#endif  // PILOT_IO_ANSWER_SOURCE_H
