// src/dap/serve.cpp: the loop of reads and handled messages.
#include "dap/serve.h"

#include <unistd.h>

#include <cerrno>

#include "dap/channel.h"
#include "dap/session.h"
#include "frame/frame_reader.h"

namespace pilot::dap {

namespace {

// Passes the bytes that arrive to a frame reader and hands each frame it yields to one session,
// until the session is done, the channel is gone or the input ends.
constexpr size_t READ_BYTES = 1 << 16;

}  // namespace

int serve(int in, int out, int log, const std::string& self) {
  fd_channel channel(out, log);
  session s(channel, self);
  frame_reader reader;
  std::string buffer(READ_BYTES, '\0');
  frame_event event;
  while (!s.done() && !channel.gone()) {
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) channel.log("pilot-dap: cannot read standard input");
      channel.log("pilot-dap: the client has gone away");
      break;
    }
    reader.feed(std::string_view(buffer.data(), static_cast<size_t>(n)));
    // One read may bring several frames or part of one, so the reader is drained before the next
    // read; frames behind a disconnect stay unhandled.
    while (!s.done() && reader.next(event)) {
      if (event.status == frame_status::message) {
        s.take_body(event.body);
      } else {
        s.take_bad_frame(event);
      }
    }
  }
  if (!s.done()) s.client_gone();
  return s.exit_status();
}

}  // namespace pilot::dap
