// fuzz/fuzz_lsp.cpp: a libFuzzer target for the language server's message reader
// (src/frame/frame_reader.h) and what the server makes of the bodies it hands out.
//
// An input is the bytes a client writes on the server's standard input. They are fed to two
// readers, one all at once and one in pieces whose sizes the input's own bytes choose, and
// both must hand out the same events in the same order: a reader's result never depends on
// how the pipe cut the stream.
// Every body then goes to a server that was sent initialize first, as a client would, and
// every message the server sends must be a JSON object of JSON-RPC 2.0.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "finding.h"
#include "frame/frame_reader.h"
#include "lsp/server.h"

namespace pilot::fuzz {
namespace {

using pilot::frame_event;
using pilot::frame_reader;
using pilot::lsp::json;

std::string describe(const frame_event& e) {
  return std::to_string(static_cast<int>(e.status)) + ":" + e.problem + ":" + e.body;
}

std::vector<std::string> read_events(std::string_view stream, bool in_pieces) {
  frame_reader reader;
  std::vector<std::string> events;
  frame_event event;
  size_t at = 0;
  size_t choice = 0;
  while (at < stream.size()) {
    size_t piece = stream.size() - at;
    if (in_pieces) piece = 1 + static_cast<unsigned char>(stream[choice++ % stream.size()]) % 64;
    if (piece > stream.size() - at) piece = stream.size() - at;
    reader.feed(stream.substr(at, piece));
    at += piece;
    while (reader.next(event)) events.push_back(describe(event));
  }
  return events;
}

class checking_sink : public pilot::lsp::message_sink {
 public:
  void send(const json& message) override {
    if (!message.is_object() || message.value("jsonrpc", "") != "2.0")
      report_finding("a message that is no JSON-RPC 2.0");
    // Every message must be writable, whatever bytes the lesson held.
    std::string body = message.dump(-1, ' ', false, json::error_handler_t::replace);
    if (json::parse(body, nullptr, false).is_discarded())
      report_finding("a message that is not valid JSON");
  }
  void log(const std::string&) override {}
};

}  // namespace

int test_one_input(const uint8_t* data, size_t size) {
  std::string_view stream(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> whole = read_events(stream, false);
  if (read_events(stream, true) != whole)
    report_finding("pieces of another size gave other events");

  checking_sink sink;
  pilot::lsp::server server(sink);
  server.take_body(
      R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"capabilities":{}}})");
  frame_reader reader;
  reader.feed(stream);
  frame_event event;
  while (!server.exited() && reader.next(event)) {
    if (event.status == pilot::frame_status::message) server.take_body(event.body);
    server.publish_pending();
  }
  return 0;
}

}  // namespace pilot::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return pilot::fuzz::test_one_input(data, size);
}
