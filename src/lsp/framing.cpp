// src/lsp/framing.cpp: headers read and written.
#include "lsp/framing.h"

#include <algorithm>

namespace pilot::lsp {

namespace {

// Cuts a byte stream into message bodies and puts the header on bodies to be sent. `feed` appends
// bytes to a buffer and `next` runs a state machine over them: a header leads to a body that is
// handed out, or to a body or header that is passed over, and then back to the next header. `at_`
// marks what has been consumed and `remaining_` how much of the current body is still due, so a
// message may arrive split at any byte. The caller feeds bytes and then calls `next` until it
// returns false. Header names are compared without regard to ASCII case.
bool same_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // A carriage return is dropped only at the back, because `parse_header` cuts its lines at the
  // line feed and leaves the return before it.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// Where the blank line that ends a header begins, and how long that end is: "\r\n\r\n", or
// "\n\n" from a client that leaves out the carriage returns.
bool find_header_end(std::string_view text, size_t& end, size_t& end_length) {
  size_t crlf = text.find("\r\n\r\n");
  size_t lf = text.find("\n\n");
  if (crlf == std::string_view::npos && lf == std::string_view::npos) return false;
  // The earlier of the two ends wins, so a "\n\n" further on, in a body or a later message, does
  // not stretch this header. "\r\n\r\n" itself contains no "\n\n".
  if (crlf != std::string_view::npos && (lf == std::string_view::npos || crlf < lf)) {
    end = crlf;
    end_length = 4;
  } else {
    end = lf;
    end_length = 2;
  }
  return true;
}

// A printable piece of a header for a message: control bytes as "?", cut to a few words.
std::string shown(std::string_view text) {
  constexpr size_t SHOWN_BYTES = 60;
  std::string out;
  for (char c : text.substr(0, SHOWN_BYTES)) {
    unsigned char byte = static_cast<unsigned char>(c);
    out += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  if (text.size() > SHOWN_BYTES) out += "...";
  return out;
}

}  // namespace

// Consumed bytes are erased only once they are at least half the buffer, so an erase never moves
// more bytes than it drops: with 100 bytes and `at_` at 50, 50 go and 50 move. Erasing at every
// message would move the rest each time.
void frame_reader::feed(std::string_view bytes) {
  if (at_ > 0 && at_ >= buffer_.size() / 2) {  // drop what was consumed before growing
    buffer_.erase(0, at_);
    at_ = 0;
  }
  buffer_.append(bytes);
}

// `count` must not exceed `pending()`, or `at_` would pass the end of the buffer and the sizes
// computed from it would wrap.
void frame_reader::consume(size_t count) {
  at_ += count;
  if (at_ == buffer_.size()) {
    buffer_.clear();
    at_ = 0;
  }
}

// `has_length` may be true even when the result is false: if a line after Content-Length is wrong,
// the caller still knows how long the body is and can pass over it. If Content-Length is repeated,
// the last one counts.
bool frame_reader::parse_header(std::string_view header, uint64_t& length, bool& has_length,
                                std::string& problem) const {
  has_length = false;
  while (!header.empty()) {
    size_t end = header.find('\n');
    std::string_view line = header.substr(0, end);
    // The last line has no line feed, as the header is cut before its blank line, so the whole
    // rest is taken then.
    header.remove_prefix(end == std::string_view::npos ? header.size() : end + 1);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      problem = "a header line without a colon: '" + shown(line) + "'";
      return false;
    }
    std::string_view name = trimmed(line.substr(0, colon));
    std::string_view value = trimmed(line.substr(colon + 1));
    if (same_letters(name, "Content-Length")) {
      constexpr uint64_t MAX_DIGITS = 18;  // far above any length, far below overflow
      if (value.empty() || value.size() > MAX_DIGITS ||
          !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        problem = "Content-Length is not a number of bytes: '" + shown(value) + "'";
        return false;
      }
      length = 0;
      // "120" builds up as 1, 12, 120.
      for (char c : value) length = length * 10 + static_cast<uint64_t>(c - '0');
      has_length = true;
    } else if (same_letters(name, "Content-Type")) {
      // The protocol's only charset is UTF-8, which it also calls utf8.
      size_t charset = value.find("charset=");
      if (charset != std::string_view::npos) {
        std::string_view set = trimmed(value.substr(charset + 8));
        // Further parameters are cut off: "utf-8; a=b" leaves "utf-8". Without a semicolon the
        // whole value stays.
        set = set.substr(0, set.find(';'));
        if (!same_letters(set, "utf-8") && !same_letters(set, "utf8")) {
          problem = "the body is in " + shown(set) + ", and only UTF-8 is read";
          return false;
        }
      }
    }
  }
  if (!has_length) {
    problem = "a header without Content-Length";
    return false;
  }
  return true;
}

// True means that an event was made. False has two meanings, which `next` tells apart by `state_`:
// still `header` when more bytes are needed, `body` when a valid header was read.
bool frame_reader::read_header(frame_event& event) {
  std::string_view rest(buffer_.data() + at_, buffer_.size() - at_);
  // Line ends between messages are passed over.
  size_t blank = 0;
  while (blank < rest.size() && (rest[blank] == '\r' || rest[blank] == '\n')) blank++;
  // If the line ends were all there was, this clears the buffer, and `rest` becomes empty on the
  // next line, so nothing is read through it.
  consume(blank);
  rest.remove_prefix(blank);
  size_t end = 0, end_length = 0;
  if (!find_header_end(rest, end, end_length)) {
    if (rest.size() <= MAX_HEADER_BYTES) return false;
    event.status = frame_status::bad_header;
    event.problem = "a header longer than " + std::to_string(MAX_HEADER_BYTES) + " bytes: '" +
                    shown(rest) + "'";
    // What is kept is the last bytes, which may begin the blank line.
    consume(rest.size() - 3);
    state_ = state::skip_header;
    return true;
  }
  uint64_t length = 0;
  bool has_length = false;
  std::string problem;
  // A header over the limit is not parsed at all, so `has_length` stays false for it.
  bool valid =
      end <= MAX_HEADER_BYTES && parse_header(rest.substr(0, end), length, has_length, problem);
  if (end > MAX_HEADER_BYTES)
    problem = "a header longer than " + std::to_string(MAX_HEADER_BYTES) + " bytes";
  // This waits until parsing is done, because `rest` looks into the buffer. `problem` is a copy
  // and stays valid.
  consume(end + end_length);
  if (!valid) {
    event.status = frame_status::bad_header;
    event.problem = problem;
    if (has_length) {  // the body's end is known: it goes with its header
      remaining_ = length;
      state_ = state::skip_body;
    }
    return true;
  }
  remaining_ = length;
  // The event is made as soon as the header is read. The body is then dropped piece by piece as it
  // arrives, so its size does not matter to memory.
  if (length > MAX_MESSAGE_BYTES) {
    event.status = frame_status::too_large;
    event.problem = "a message of " + std::to_string(length) + " bytes, more than the " +
                    std::to_string(MAX_MESSAGE_BYTES / (1024 * 1024)) + " MiB read";
    state_ = state::skip_body;
    return true;
  }
  state_ = state::body;
  return false;
}

// Goes round until there is an event or the bytes run out, so one call may finish passing over a
// body and also read the message after it.
bool frame_reader::next(frame_event& event) {
  for (;;) {
    size_t available = buffer_.size() - at_;
    switch (state_) {
      case state::header:
        if (read_header(event)) return true;
        if (state_ == state::header) return false;
        break;
      case state::body:
        // The body is handed out only when whole. A length of 0 passes at once and gives an empty
        // body. `remaining_` is at most `MAX_MESSAGE_BYTES` in this state, so the casts below lose
        // nothing.
        if (available < remaining_) return false;
        event.status = frame_status::message;
        event.problem.clear();
        event.body.assign(buffer_, at_, static_cast<size_t>(remaining_));
        consume(static_cast<size_t>(remaining_));
        state_ = state::header;
        return true;
      case state::skip_body: {
        // With 100 bytes available and 250 remaining, 100 are dropped, 150 remain, and the next
        // call goes on from there.
        size_t skipped = static_cast<size_t>(std::min<uint64_t>(available, remaining_));
        consume(skipped);
        remaining_ -= skipped;
        if (remaining_ > 0) return false;
        state_ = state::header;
        break;
      }
      case state::skip_header: {
        std::string_view rest(buffer_.data() + at_, available);
        size_t end = 0, end_length = 0;
        if (find_header_end(rest, end, end_length)) {
          consume(end + end_length);
          state_ = state::header;
          break;
        }
        // Up to three bytes may be the start of an end split between two feeds, such as "\r\n\r"
        // with its "\n" still to come, so they are kept for the next search.
        if (available > 3) consume(available - 3);
        return false;
      }
    }
  }
}

std::string frame_message(std::string_view body) {
  // The length counts bytes, not characters, as the header requires.
  std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  framed.append(body);
  return framed;
}

}  // namespace pilot::lsp
