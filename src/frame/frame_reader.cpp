// src/frame/frame_reader.cpp: header blocks read whole, bodies handed out or passed over.
#include "frame/frame_reader.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "base/trim.h"

namespace pilot {

namespace {

constexpr std::string_view LENGTH_FIELD = "Content-Length";
constexpr std::string_view TYPE_FIELD = "Content-Type";  // the shorter of the two

// Where the blank line that ends a header block begins, and how long that end is:
// "\r\n\r\n", or "\n\n" from a client that leaves out the carriage returns.
bool find_header_end(std::string_view text, size_t& end, size_t& end_length) {
  size_t crlf = text.find("\r\n\r\n");
  size_t lf = text.find("\n\n");
  if (crlf == std::string_view::npos && lf == std::string_view::npos) return false;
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

// What a header block says, all its fields read whatever their order.
struct header_fields {
  bool has_length = false;  // a Content-Length that reads as a number of bytes
  uint64_t length = 0;
  std::string problem;  // the first thing wrong with the block, or empty
};

bool read_length(std::string_view value, uint64_t& length) {
  constexpr size_t MAX_DIGITS = 18;  // far above any length, far below overflow
  if (value.empty() || value.size() > MAX_DIGITS ||
      !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  length = 0;
  for (char c : value) length = length * 10 + static_cast<uint64_t>(c - '0');
  return true;
}

header_fields read_fields(std::string_view block) {
  header_fields fields;
  auto note = [&fields](std::string problem) {
    if (fields.problem.empty()) fields.problem = std::move(problem);
  };
  bool length_unreadable = false;
  while (!block.empty()) {
    size_t end = block.find('\n');
    std::string_view line = block.substr(0, end);
    block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      note("a header line without a colon: '" + shown(trim_blanks(line)) + "'");
      continue;
    }
    std::string_view name = trim_blanks(line.substr(0, colon));
    std::string_view value = trim_blanks(line.substr(colon + 1));
    if (same_ignoring_ascii_case(name, LENGTH_FIELD)) {
      uint64_t length = 0;
      if (!read_length(value, length)) {
        note("Content-Length is not a number of bytes: '" + shown(value) + "'");
        length_unreadable = true;
      } else if (fields.has_length && length != fields.length) {
        note("two Content-Length fields that differ");
        length_unreadable = true;
      } else {
        fields.has_length = true;
        fields.length = length;
      }
    } else if (same_ignoring_ascii_case(name, TYPE_FIELD)) {
      // The protocol's only charset is UTF-8, which it also calls utf8.
      size_t charset = value.find("charset=");
      if (charset != std::string_view::npos) {
        std::string_view set = trim_blanks(value.substr(charset + 8));
        set = trim_blanks(set.substr(0, set.find(';')));
        if (!same_ignoring_ascii_case(set, "utf-8") && !same_ignoring_ascii_case(set, "utf8")) {
          note("the body is in " + shown(set) + ", and only UTF-8 is read");
        }
      }
    }
  }
  if (length_unreadable) fields.has_length = false;
  if (!fields.has_length) note("a header without Content-Length");
  return fields;
}

}  // namespace

void frame_reader::feed(std::string_view bytes) {
  if (at_ > 0 && at_ >= buffer_.size() / 2) {  // drop what was consumed before growing
    buffer_.erase(0, at_);
    at_ = 0;
  }
  buffer_.append(bytes);
}

void frame_reader::consume(size_t count) {
  at_ += count;
  if (at_ == buffer_.size()) {
    buffer_.clear();
    at_ = 0;
  }
}

bool frame_reader::read_header(frame_event& event) {
  std::string_view rest(buffer_.data() + at_, buffer_.size() - at_);
  // Line ends between messages are passed over.
  size_t blank = 0;
  while (blank < rest.size() && (rest[blank] == '\r' || rest[blank] == '\n')) blank++;
  consume(blank);
  rest.remove_prefix(blank);
  // Only an end that begins within MAX_HEADER_BYTES counts, however much has come, so that
  // the same stream is read alike whatever pieces it came in.
  constexpr size_t WINDOW = MAX_HEADER_BYTES + 4;
  size_t end = 0, end_length = 0;
  if (!find_header_end(rest.substr(0, WINDOW), end, end_length)) {
    if (rest.size() < WINDOW) return false;
    event.status = frame_status::bad_header;
    event.problem = "a header longer than " + std::to_string(MAX_HEADER_BYTES) + " bytes: '" +
                    shown(rest) + "'";
    consume(MAX_HEADER_BYTES + 1);  // an end may still begin at the next byte
    state_ = state::resync;
    return true;
  }
  header_fields fields = read_fields(rest.substr(0, end));
  consume(end + end_length);
  remaining_ = fields.length;
  if (!fields.problem.empty()) {
    event.status = frame_status::bad_header;
    event.problem = fields.problem;
    // With its length known, the body goes with its header; without, the next message is
    // looked for.
    state_ = fields.has_length ? state::skip_body : state::resync;
    return true;
  }
  if (fields.length > MAX_MESSAGE_BYTES) {
    event.status = frame_status::too_large;
    event.problem = "a message of " + std::to_string(fields.length) + " bytes, more than the " +
                    std::to_string(MAX_MESSAGE_BYTES / (1024 * 1024)) + " MiB read";
    state_ = state::skip_body;
    return true;
  }
  state_ = state::body;
  return false;
}

// Passes over bytes up to the next field of the protocol's header, "Content-Length" or
// "Content-Type" (in any case), where the next message begins; false when none is in the
// bytes fed so far, of which the last few are kept, as they may begin one.
bool frame_reader::resync() {
  std::string_view rest(buffer_.data() + at_, buffer_.size() - at_);
  for (size_t i = 0; i + TYPE_FIELD.size() <= rest.size(); i++) {
    if (same_ignoring_ascii_case(rest.substr(i, TYPE_FIELD.size()), TYPE_FIELD) ||
        same_ignoring_ascii_case(rest.substr(i, LENGTH_FIELD.size()), LENGTH_FIELD)) {
      consume(i);
      return true;
    }
  }
  if (rest.size() >= LENGTH_FIELD.size()) consume(rest.size() - (LENGTH_FIELD.size() - 1));
  return false;
}

bool frame_reader::next(frame_event& event) {
  for (;;) {
    size_t available = buffer_.size() - at_;
    switch (state_) {
      case state::header:
        if (read_header(event)) return true;
        if (state_ == state::header) return false;
        break;
      case state::body:
        if (available < remaining_) return false;
        event.status = frame_status::message;
        event.problem.clear();
        event.body.assign(buffer_, at_, static_cast<size_t>(remaining_));
        consume(static_cast<size_t>(remaining_));
        state_ = state::header;
        return true;
      case state::skip_body: {
        size_t skipped = static_cast<size_t>(std::min<uint64_t>(available, remaining_));
        consume(skipped);
        remaining_ -= skipped;
        if (remaining_ > 0) return false;
        state_ = state::header;
        break;
      }
      case state::resync:
        if (!resync()) return false;
        state_ = state::header;
        break;
    }
  }
}

std::string frame_message(std::string_view body) {
  std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  framed.append(body);
  return framed;
}

}  // namespace pilot
