// Messages framed by their headers, fed in pieces of any size; headers that are not valid
// and bodies too large passed over, and the stream read on behind them.
#include "frame/frame_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pilot {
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

TEST(Framing, BadHeadersArePassedOverWithTheirBodies) {
  // Each bad header block with what a client sent behind it, a body or none; the next message
  // is read whole behind them, whatever stands where in the block.
  struct bad_case {
    std::string stream;
    std::string problem;
  };
  const bad_case cases[] = {
      // A length that can be read: its body goes with the block.
      {"Content-Length: 2\r\nContent-Type: text; charset=latin1\r\n\r\n{}",
       "the body is in latin1, and only UTF-8 is read"},
      {"Content-Type: application/json; charset=iso-8859-1\r\nContent-Length: 5\r\n\r\n[\"\xE9\"]",
       "the body is in iso-8859-1, and only UTF-8 is read"},
      {"X-Note\r\nContent-Length: 4\r\n\r\n[12]", "a header line without a colon: 'X-Note'"},
      // No length that can be read: the reader finds the next message's header.
      {"Content-Type: text\r\n\r\n", "a header without Content-Length"},
      {"Content-Type: text\r\n\r\n{\"a body\":\"of no length\"}",
       "a header without Content-Length"},
      {"Content-Length: ten\r\n\r\n{\"id\":10}", "Content-Length is not a number of bytes: 'ten'"},
      {"Content-Length: -1\r\n\r\n", "Content-Length is not a number of bytes: '-1'"},
      {"Content-Length: 99999999999999999999\r\n\r\n{}",
       "Content-Length is not a number of bytes: '99999999999999999999'"},
      {"Content-Length: 2\r\ncontent-length: 3\r\n\r\n{}", "two Content-Length fields that differ"},
      {"Content-Length 5\r\n\r\n[1,2]", "a header line without a colon: 'Content-Length 5'"},
      {"\x01\x02garbage\r\n\r\n", "a header line without a colon: '??garbage'"},
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.stream);
    std::string stream = c.stream + frame_message("{}") + frame_message("[]");
    list want{"bad: " + c.problem, "{}", "[]"};
    for (size_t piece : {size_t{1}, size_t{5}, stream.size()})
      EXPECT_EQ(want, events_of(stream, piece));
  }
  // Looking for the next message, the reader stops at the first field of its header, so a
  // header that is wrong too is known as such.
  std::string twice =
      "Content-Length: ?\r\n\r\n[3]Content-Type: a; charset=latin1\r\nContent-Length: 2\r\n\r\n{}";
  EXPECT_EQ((list{"bad: Content-Length is not a number of bytes: '?'",
                  "bad: the body is in latin1, and only UTF-8 is read", "[]"}),
            events_of(twice + frame_message("[]"), 3));
  // The same length twice is no fault.
  EXPECT_EQ((list{"{}"}), events_of("Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}", 1));
}

TEST(Framing, LimitsKeepNothingTooLarge) {
  // A header without end: reported once it is longer than any header, and passed over.
  // Its end, the body behind it and the next message are read alike in pieces of any size.
  std::string endless(MAX_HEADER_BYTES * 3, 'x');
  std::string stream = endless + "\r\n\r\n{\"lost\":1}" + frame_message("{}");
  list events;
  for (size_t piece : {size_t{1}, size_t{1000}, stream.size()}) {
    events = events_of(stream, piece);
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(0u, events[0].find("bad: a header longer than 4096 bytes: 'xxx"));
    EXPECT_EQ("{}", events[1]);
  }
  // A block of MAX_HEADER_BYTES is still read; one byte more is not.
  std::string full = "Content-Length: 2\r\n" + std::string(MAX_HEADER_BYTES - 22, 'y') + ": z";
  ASSERT_EQ(MAX_HEADER_BYTES, full.size());
  EXPECT_EQ((list{"{}"}), events_of(full + "\r\n\r\n{}", 64));
  events = events_of("X" + full + "\r\n\r\n{}", 64);
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ(0u, events[0].find("bad: a header longer than 4096 bytes"));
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
}  // namespace pilot
