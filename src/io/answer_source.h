// src/io/answer_source.h: where the learner's answers come from, a line at a time.
//
// The pilot command reads standard input (fd_answers); tests and the lesson tester give the
// answers as a text (string_answers). Both read by the line rules of src/base/line_rules.h.
#ifndef PILOT_IO_ANSWER_SOURCE_H
#define PILOT_IO_ANSWER_SOURCE_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace pilot {

class answer_source {
 public:
  virtual ~answer_source() = default;

  // Reads the next answer into `line` (room for MAX_TEXT_CHARS + 1), without its line end.
  // False when the input has ended before a single character: `line` is then untouched.
  virtual bool read_answer(char* line) = 0;

  // True when the last read_answer had to wait for the system, so time may have passed.
  virtual bool last_read_waited() const { return false; }

  // True when the next read_answer is served from what is already at hand, with no read
  // that may wait: the prompt need not be written out before it. False when unsure.
  virtual bool line_ready() const { return false; }
};

// Answers read from a file descriptor. A closed or failing input reads as ended.
class fd_answers : public answer_source {
 public:
  explicit fd_answers(int fd);
  bool read_answer(char* line) override;
  bool last_read_waited() const override { return waited_; }
  bool line_ready() const override;
  // Reads at most this many bytes a call (0: the whole buffer), as a pipe may cut them.
  size_t max_read_bytes = 0;

 private:
  friend struct fd_answer_bytes;
  bool fill();  // makes sure a byte is buffered; false once the input has ended

  int fd_;
  std::unique_ptr<unsigned char[]> buffer_;
  size_t used_ = 0;
  size_t pos_ = 0;
  bool ended_ = false;  // the end of the input, a Ctrl-Z or a read error was met
  bool waited_ = false;
};

// Answers given as one text, the lines in order.
class string_answers : public answer_source {
 public:
  explicit string_answers(std::string_view text) : text_(text) {}
  bool read_answer(char* line) override;
  bool line_ready() const override { return true; }  // never waits

 private:
  friend struct string_answer_bytes;
  std::string text_;
  size_t pos_ = 0;
};

}  // namespace pilot

#endif  // PILOT_IO_ANSWER_SOURCE_H
