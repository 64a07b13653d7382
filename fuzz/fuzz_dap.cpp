// fuzz/fuzz_dap.cpp: a libFuzzer target for the debug adapter's message reader (the
// framing it shares with the language server) and what the adapter makes of the bodies.
//
// An input is the bytes a client writes on pilot-dap's standard input. They are fed to the
// reader in pieces whose sizes the input's own bytes choose, and every body goes to a session
// that was sent initialize first, as a client would. A launch runs the harness's own lesson
// whatever it names, with no terminal, so an input reads no file of its choice; the lesson's
// run, on its thread, is ended with the session. Every message the adapter sends must be a
// JSON object of the protocol (a "seq", a "type" of response, event or request) that is
// valid JSON, and a response must name the request it answers.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dap/channel.h"
#include "dap/session.h"
#include "finding.h"
#include "frame/frame_reader.h"

namespace pilot::fuzz {
namespace {

using pilot::dap::json;

class checking_channel : public pilot::dap::channel {
 public:
  void log(const std::string&) override {}
  bool gone() const override { return false; }

 protected:
  void write(const std::string& body) override {
    json message = json::parse(body, nullptr, false);
    if (message.is_discarded() || !message.is_object())
      report_finding("a message that is no JSON object");
    std::string type = message.value("type", "");
    if (!message.contains("seq") || (type != "response" && type != "event" && type != "request"))
      report_finding("a message that is not of the protocol");
    if (type == "response" && !message.contains("request_seq"))
      report_finding("a response that names no request");
  }
};

// The lesson every launch runs: a routine, a loop and an answer.
const char* const LESSON =
    "C: #N = 0\n*TOP\nU: *SUB\nC: #N = #N + 1\nJ(#N < 3): *TOP\nA: $A\nM: yes\nT:#N $A\nE:\n"
    "*SUB\nT:in\nE:\n";

const std::string& lesson_path() {
  static const std::string path = [] {
    char name[] = "/tmp/fuzz_dap-XXXXXX";
    int fd = ::mkstemp(name);
    if (fd < 0 || ::write(fd, LESSON, std::char_traits<char>::length(LESSON)) < 0) std::abort();
    ::close(fd);
    return std::string(name);
  }();
  return path;
}

// A launch's arguments pointed at the harness's lesson, without a terminal.
std::string tamed(std::string_view body) {
  json message = json::parse(body, nullptr, false);
  if (!message.is_object() || !message.contains("command") || message["command"] != "launch" ||
      !message.contains("arguments") || !message["arguments"].is_object())
    return std::string(body);
  message["arguments"]["program"] = lesson_path();
  message["arguments"].erase("console");
  return message.dump();
}

}  // namespace

int test_one_input(const uint8_t* data, size_t size) {
  std::string_view stream(reinterpret_cast<const char*>(data), size);
  checking_channel channel;
  {
    pilot::dap::session session(channel, "pilot-dap");
    session.take_body(R"({"type":"request","seq":1,"command":"initialize","arguments":{}})");
    pilot::frame_reader reader;
    pilot::frame_event event;
    size_t at = 0;
    size_t choice = 0;
    while (at < stream.size() && !session.done()) {
      size_t piece = 1 + static_cast<unsigned char>(stream[choice++ % stream.size()]) % 64;
      if (piece > stream.size() - at) piece = stream.size() - at;
      reader.feed(stream.substr(at, piece));
      at += piece;
      while (!session.done() && reader.next(event)) {
        if (event.status == pilot::frame_status::message) {
          session.take_body(tamed(event.body));
        } else {
          session.take_bad_frame(event);
        }
      }
    }
    if (!session.done()) session.client_gone();
  }
  return 0;
}

}  // namespace pilot::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return pilot::fuzz::test_one_input(data, size);
}
