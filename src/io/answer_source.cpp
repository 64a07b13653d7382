// src/io/answer_source.cpp: the answers' buffer and lines, and the sources' refills.
#include "io/answer_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/line_rules.h"

namespace pilot {

namespace {

constexpr size_t INPUT_BUFFER_BYTES = 4096;

}  // namespace

// The buffer as the line rules read bytes.
struct answer_bytes {
  answer_source& a;
  int peek() { return a.fill() ? a.buffer_[a.pos_] : -1; }
  void skip() { a.pos_++; }
};

answer_source::answer_source() : buffer_(new unsigned char[INPUT_BUFFER_BYTES]) {}

bool answer_source::fill() {
  if (ended_) return false;
  if (pos_ < used_) return true;
  bool ended = false;
  size_t n = refill(buffer_.get(), INPUT_BUFFER_BYTES, ended);
  if (refill_may_wait()) waited_ = true;
  if (n == 0) {
    ended_ = ended;
    none_yet_ = !ended;
    return false;
  }
  used_ = std::min(n, INPUT_BUFFER_BYTES);
  pos_ = 0;
  return true;
}

answer_read answer_source::read_answer(char* line) {
  waited_ = false;
  none_yet_ = false;
  answer_bytes in{*this};
  answer_read result = read_answer_text_line(in, line) ? answer_read::answer
                       : none_yet_                     ? answer_read::none_yet
                                                       : answer_read::ended;
  answer_taken(result, line);
  return result;
}

bool answer_source::line_ready() const {
  if (ended_ || !refill_may_wait()) return true;
  // A line feed or a Ctrl-Z ends the answer within the buffer; a carriage return before the
  // line feed is in it too.
  for (size_t i = pos_; i < used_; i++) {
    if (buffer_[i] == '\n' || buffer_[i] == CTRL_Z) return true;
  }
  return false;
}

size_t fd_answers::refill(unsigned char* into, size_t room, bool& ended) {
  if (max_read_bytes != 0 && max_read_bytes < room) room = max_read_bytes;
  ssize_t n;
  do {
    n = read(fd_, into, room);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {  // a closed or failing input reads as ended
    ended = true;
    return 0;
  }
  return static_cast<size_t>(n);
}

size_t string_answers::refill(unsigned char* into, size_t room, bool& ended) {
  size_t n = std::min(room, text_.size() - pos_);
  std::memcpy(into, text_.data() + pos_, n);
  pos_ += n;
  ended = n == 0;
  return n;
}

}  // namespace pilot
