// src/lsp/serve.cpp: the loop of reads, handled messages and diagnostics sent when idle.
#include "lsp/serve.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "frame/frame_reader.h"
#include "lsp/server.h"
#include "sys/write_all.h"

namespace pilot::lsp {

namespace {

// The most one read takes, not a limit on messages: a longer one is put together by the reader
// over several reads.
constexpr size_t READ_BYTES = 1 << 16;

// The first failed write sets gone_ for good: later messages are dropped, the loss is logged once,
// and serve() ends its loop. Log lines have their own descriptor and still go out.
class fd_sink : public message_sink {
 public:
  fd_sink(int out, int log) : out_(out), log_(log) {}
  void send(const json& message) override {
    // Text of the lesson that is no valid UTF-8 (a line cut inside a character) as U+FFFD.
    std::string body = message.dump(-1, ' ', false, json::error_handler_t::replace);
    if (!gone_ && write_all(out_, frame_message(body)) != 0) {
      gone_ = true;
      log("pilot-lsp: the client no longer reads what the server writes");
    }
  }
  void send_text(const std::string& body) override {
    if (!gone_ && write_all(out_, frame_message(body)) != 0) {
      gone_ = true;
      log("pilot-lsp: the client no longer reads what the server writes");
    }
  }
  void log(const std::string& line) override { write_all(log_, line + "\n"); }
  bool gone() const { return gone_; }

 private:
  int out_;
  int log_;
  bool gone_ = false;
};

// Whether more bytes wait on `fd` right now.
bool input_waiting(int fd) {
  // A timeout of 0 makes poll return at once. The end of the input also counts as waiting, so the
  // next read gets to see it.
  pollfd p{fd, POLLIN, 0};
  int ready = 0;
  do {
    ready = ::poll(&p, 1, 0);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

}  // namespace

int serve(int in, int out, int log) {
  fd_sink sink(out, log);
  server s(sink);
  frame_reader reader;
  std::string buffer(READ_BYTES, '\0');
  frame_event event;
  while (!s.exited() && !sink.gone()) {
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) sink.log("pilot-lsp: cannot read standard input");
      if (!s.exited()) sink.log("pilot-lsp: the client has gone away");
      break;
    }
    reader.feed(std::string_view(buffer.data(), static_cast<size_t>(n)));
    // Bodies are drained before the next read, and an exit leaves any messages behind it
    // unhandled.
    while (!s.exited() && reader.next(event)) {
      if (event.status == frame_status::message) {
        s.take_body(event.body);
      } else {
        s.take_bad_frame(event);
      }
    }
    // The reader has been drained, so at most part of a message is left in it. While more input
    // waits, publishing is put off to a later pass.
    if (!s.exited() && !input_waiting(in)) s.publish_pending();
  }
  return s.exit_status();
}

}  // namespace pilot::lsp
