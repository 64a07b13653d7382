// src/io/answer_source.cpp: answers from a file descriptor or a text.
#include "io/answer_source.h"

#include <unistd.h>

#include <cerrno>

#include "base/line_rules.h"

namespace pilot {

namespace {

constexpr size_t INPUT_BUFFER_BYTES = 4096;

}  // namespace

struct fd_answer_bytes {
  fd_answers& a;
  int peek() { return a.fill() ? a.buffer_[a.pos_] : -1; }
  void skip() { a.pos_++; }
};

fd_answers::fd_answers(int fd) : fd_(fd), buffer_(new unsigned char[INPUT_BUFFER_BYTES]) {}

bool fd_answers::fill() {
  if (ended_) return false;
  if (pos_ < used_) return true;
  size_t room = max_read_bytes != 0 && max_read_bytes < INPUT_BUFFER_BYTES ? max_read_bytes
                                                                           : INPUT_BUFFER_BYTES;
  ssize_t n;
  do {
    n = read(fd_, buffer_.get(), room);
  } while (n < 0 && errno == EINTR);
  waited_ = true;
  if (n <= 0) {  // a closed or failing input reads as ended
    ended_ = true;
    return false;
  }
  used_ = static_cast<size_t>(n);
  pos_ = 0;
  return true;
}

bool fd_answers::line_ready() const {
  if (ended_) return true;
  // A line feed or a Ctrl-Z ends the answer within the buffer; a carriage return before the
  // line feed is in it too.
  for (size_t i = pos_; i < used_; i++) {
    if (buffer_[i] == '\n' || buffer_[i] == CTRL_Z) return true;
  }
  return false;
}

bool fd_answers::read_answer(char* line) {
  waited_ = false;
  fd_answer_bytes in{*this};
  return read_answer_text_line(in, line);
}

struct string_answer_bytes {
  string_answers& a;
  int peek() { return a.pos_ < a.text_.size() ? static_cast<unsigned char>(a.text_[a.pos_]) : -1; }
  void skip() { a.pos_++; }
};

bool string_answers::read_answer(char* line) {
  string_answer_bytes in{*this};
  return read_answer_text_line(in, line);
}

}  // namespace pilot
