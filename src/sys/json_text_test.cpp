// JSON strings of any bytes: valid UTF-8 as it is, controls escaped, every other byte U+FFFD.
#include "sys/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pilot {
namespace {

std::string json_of(const std::string& text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

TEST(JsonText, EveryByteAsValidJson) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"\"\\\n\t\r", "\"\\\"\\\\\\n\\t\\r\""},
      {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
      {std::string("\0", 1), "\"\\u0000\""},
      {"\x7e\x80", "\"~\\ufffd\""},                  // the last ASCII byte, a lone continuation
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},            // valid UTF-8 kept
      {"\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},  // U+10FFFF, the last there is
      {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // past it: each byte
      {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a surrogate
      {"\xc0\xaf", "\"\\ufffd\\ufffd\""},             // overlong
      {"\xe2\x82", "\"\\ufffd\\ufffd\""},             // cut short
      {"\xff", "\"\\ufffd\""},
  };
  for (const auto& [text, json] : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(json, json_of(text));
  }
}

}  // namespace
}  // namespace pilot
