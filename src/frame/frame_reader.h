// src/frame/frame_reader.h: the base protocol that the language server (src/lsp/) and the
// debug adapter share: messages framed by a header block ("Content-Length: N" among other
// fields, a blank line) and a body of N bytes.
//
// The reader takes bytes as they come, in pieces of any size, and hands out whole bodies; what
// it hands out never depends on how the pipe cut the stream. It never holds more than one
// body and one header. A header block is read whole, and its length found wherever it stands
// among the fields. A block that is not valid is reported: when its length could be read, its
// body is passed over with it; when not, the reader passes over everything up to the next
// field of a header ("Content-Length" or "Content-Type"), where the next message begins. A body
// larger than MAX_MESSAGE_BYTES is reported and passed over without being kept.
#ifndef PILOT_FRAME_FRAME_READER_H
#define PILOT_FRAME_FRAME_READER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pilot {

// A header block of more is no client's: the protocol's two fields take less than a hundred
// bytes.
constexpr size_t MAX_HEADER_BYTES = 4096;
// A body of more is passed over unread: it would hold a lesson eight times the largest the
// language server checks, with room for JSON's escapes.
constexpr uint64_t MAX_MESSAGE_BYTES = 64 * 1024 * 1024;

enum class frame_status {
  message,     // `body` holds a whole body
  bad_header,  // `problem` says what was wrong; the header was passed over
  too_large,   // `problem` says how large; the body is being passed over
};

struct frame_event {
  frame_status status = frame_status::message;
  std::string body;
  std::string problem;
};

class frame_reader {
 public:
  // Takes the next bytes of the stream.
  void feed(std::string_view bytes);
  // The next event the bytes fed so far make; false when more bytes are needed first.
  bool next(frame_event& event);
  // Bytes fed and not yet handed out or passed over.
  size_t pending() const { return buffer_.size() - at_; }

 private:
  enum class state { header, body, skip_body, resync };
  bool read_header(frame_event& event);
  bool resync();
  void consume(size_t count);

  state state_ = state::header;
  std::string buffer_;
  size_t at_ = 0;           // the first byte of buffer_ not yet consumed
  uint64_t remaining_ = 0;  // of the body being read or passed over
};

// A body with its header, ready to be written.
std::string frame_message(std::string_view body);

}  // namespace pilot

#endif  // PILOT_FRAME_FRAME_READER_H
