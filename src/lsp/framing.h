// src/lsp/framing.h: the base protocol of the language server: messages framed by a header
// ("Content-Length: N", a blank line) and a body of N bytes of JSON.
//
// The reader takes bytes as they come, in pieces of any size, and hands out whole bodies. It
// never holds more than one body and one header: a header that is not valid is reported and
// passed over up to its blank line, and a body larger than MAX_MESSAGE_BYTES is reported and
// passed over without being kept.
#ifndef PILOT_LSP_FRAMING_H
#define PILOT_LSP_FRAMING_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pilot::lsp {

// A header of more is no client's: the protocol's two fields take less than a hundred bytes.
constexpr size_t MAX_HEADER_BYTES = 4096;
// A body of more is passed over unread: it would hold a lesson eight times the largest that is
// checked (MAX_DOCUMENT_BYTES, document.h), with room for JSON's escapes.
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
  enum class state { header, body, skip_body, skip_header };
  bool read_header(frame_event& event);
  bool parse_header(std::string_view header, uint64_t& length, bool& has_length,
                    std::string& problem) const;
  void consume(size_t count);

  state state_ = state::header;
  std::string buffer_;
  size_t at_ = 0;           // the first byte of buffer_ not yet consumed
  uint64_t remaining_ = 0;  // of the body being read or passed over
};

// A body with its header, ready to be written.
std::string frame_message(std::string_view body);

}  // namespace pilot::lsp

#endif  // PILOT_LSP_FRAMING_H
