// Messages framed by their headers, fed in pieces of any size; headers that are not valid
// and bodies too large passed over, and the stream read on behind them.
#include "lsp/framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pilot::lsp {
namespace {

// "body" for a message, "bad: problem" and "large: problem" for the others, with the stream
// fed `piece` bytes at a time.
std::vector<std::string> events_of(const std::string& stream, size_t piece) {
  frame_reader reader;
  std::vector<std::string> out;
  frame_event event;
  for (size_t at = 0; at < stream.size(); at += piece) {
    reader.feed(std::string_view(stream).substr(at, piece));
    while (reader.next(event)) {
      switch (event.status) {
        case frame_status::message: out.push_back(event.body); break;
        case frame_status::bad_header: out.push_back("bad: " + event.problem); break;
        case frame_status::too_large: out.push_back("large: " + event.problem); break;
      }
    }
  }
  return out;
}

using list = std::vector<std::string>;

TEST(Framing, MessagesInPiecesOfAnySize) {
  std::string stream =
      frame_message("{\"a\":1}") + frame_message("") + frame_message("{\"é\":2}") +
      "content-length: 2\r\nContent-Type: application/vscode-jsonrpc; charset=utf8\r\n\r\n{}" +
      "Content-Length: 3\n\n[1]";  // line feeds alone, as some clients write
  for (size_t piece : {size_t{1}, size_t{2}, size_t{7}, stream.size()}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ((list{"{\"a\":1}", "", "{\"é\":2}", "{}", "[1]"}), events_of(stream, piece));
  }
  EXPECT_EQ("Content-Length: 2\r\n\r\n{}", frame_message("{}"));
}

TEST(Framing, BadHeadersArePassedOver) {
  struct bad_case {
    std::string header;
    std::string problem;
  };
  const bad_case cases[] = {
      {"Content-Type: text\r\n\r\n", "a header without Content-Length"},
      {"Content-Length: ten\r\n\r\n", "Content-Length is not a number of bytes: 'ten'"},
      {"Content-Length: -1\r\n\r\n", "Content-Length is not a number of bytes: '-1'"},
      {"Content-Length: 99999999999999999999\r\n\r\n",
       "Content-Length is not a number of bytes: '99999999999999999999'"},
      {"Content-Length 5\r\n\r\n", "a header line without a colon: 'Content-Length 5'"},
      {"Content-Length: 2\r\nContent-Type: text; charset=latin1\r\n\r\n{}",
       "the body is in latin1, and only UTF-8 is read"},
      {"\x01\x02garbage\r\n\r\n", "a header line without a colon: '??garbage'"},
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.header);
    // The next message is read whole behind what was passed over.
    std::string stream = c.header + frame_message("{}");
    list want{"bad: " + c.problem, "{}"};
    EXPECT_EQ(want, events_of(stream, 1));
    EXPECT_EQ(want, events_of(stream, stream.size()));
  }
}

TEST(Framing, LimitsKeepNothingTooLarge) {
  // A header without end: reported once it is longer than any header, and passed over.
  std::string endless(MAX_HEADER_BYTES * 3, 'x');
  list events = events_of(endless + "\r\n\r\n" + frame_message("{}"), 1000);
  ASSERT_EQ(2u, events.size());
  EXPECT_EQ(0u, events[0].find("bad: a header longer than 4096 bytes: 'xxx"));
  EXPECT_EQ("{}", events[1]);
  // A body too large is passed over as it comes, never held.
  frame_reader reader;
  reader.feed("Content-Length: " + std::to_string(MAX_MESSAGE_BYTES + 1) + "\r\n\r\n");
  frame_event event;
  ASSERT_TRUE(reader.next(event));
  EXPECT_EQ(frame_status::too_large, event.status);
  EXPECT_EQ("a message of 67108865 bytes, more than the 64 MiB read", event.problem);
  std::string block(1 << 20, ' ');
  for (uint64_t fed = 0; fed < MAX_MESSAGE_BYTES; fed += block.size()) {
    reader.feed(block);
    EXPECT_FALSE(reader.next(event));
    EXPECT_EQ(0u, reader.pending());
  }
  reader.feed(" ");  // its last byte
  reader.feed(frame_message("{}"));
  ASSERT_TRUE(reader.next(event));
  EXPECT_EQ("{}", event.body);
}

}  // namespace
}  // namespace pilot::lsp
