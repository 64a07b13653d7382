// src/page/learner_page.cpp: the title read from the lesson, the lesson's part of the
// page compressed, and the page filled in.
#include "page/learner_page.h"

#include <zlib.h>

#include <vector>

#include "base/json_text.h"

namespace pilot::page {

namespace {

// The marks web/learner/make-page.mjs leaves in the page for the title and the lesson.
constexpr std::string_view TITLE_MARK = "@@PILOT_TITLE@@";
constexpr std::string_view LESSON_MARK = "@@PILOT_LESSON@@";
// Lines of base64 in the page are cut at this length, so editors and mail take the file.
constexpr size_t BASE64_LINE_CHARS = 100;

// Each group of three bytes fills 24 bits, cut from the top into four six-bit digits. "Hi" (0x48
// 0x69) makes n = 0x486900, whose digits 18, 6 and 36 give "SGk=".
std::string base64(std::string_view bytes) {
  static constexpr char DIGITS[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t in_line = 0;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Without the unsigned cast, where char is signed, a byte of 0x80 or more would turn negative
    // and spoil the bits of its neighbours.
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += DIGITS[(n >> 18) & 63];
    out += DIGITS[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? DIGITS[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? DIGITS[n & 63] : '=';
    // A full line is 25 groups, or 75 bytes. The second test keeps a break from ending the text:
    // 75 bytes make one line without a newline, 76 make two lines.
    if ((in_line += 4) >= BASE64_LINE_CHARS && i + 3 < bytes.size()) {
      out += '\n';
      in_line = 0;
    }
  }
  return out;
}

// zlib's format (what DecompressionStream("deflate") reads), at its best compression.
bool compress_bytes(std::string_view bytes, std::string& packed) {
  // The bound covers the worst case, so incompressible bytes fit too. compress2 takes `size` as
  // the room in `out` and changes it to the length written, which is why the assignment below uses
  // `size` and not out.size().
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<Bytef> out(size);
  int result = compress2(out.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                         static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
  if (result != Z_OK) return false;
  packed.assign(reinterpret_cast<const char*>(out.data()), size);
  return true;
}

// Presence decides, not the value: a set 0 is written as 0, and only an unset option as null.
void append_optional_number(std::string& json, const std::optional<int>& value) {
  json += value ? std::to_string(*value) : "null";
}

void append_optional_text(std::string& json, const std::string& value) {
  if (value.empty()) {
    json += "null";
  } else {
    append_json_string(json, value);
  }
}

// Builds one object with its keys in a fixed order. With only a title and a lesson name set it
// reads {"title":"A","lesson":"a","score":null,"outOf":null,"mastery":null,"learner":null}.
std::string settings_json(const page_settings& s) {
  std::string json = "{\"title\":";
  append_json_string(json, s.title);
  json += ",\"lesson\":";
  append_json_string(json, s.lesson_name);
  json += ",\"score\":";
  append_optional_text(json, s.score);
  json += ",\"outOf\":";
  append_optional_number(json, s.out_of);
  json += ",\"mastery\":";
  append_optional_number(json, s.mastery);
  json += ",\"learner\":";
  append_optional_text(json, s.learner);
  return json + "}";
}

// The length of the valid UTF-8 character at the start of `text`, or 0.
size_t utf8_length(std::string_view text) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // `text` must not be empty: its first byte is read before any length is checked.
  unsigned char c = byte(0);
  // 0x80 to 0xbf can only continue a character, and 0xc0 and 0xc1 could only begin overlong forms,
  // so none of them may lead.
  size_t length = c < 0x80                 ? 1
                  : c >= 0xc2 && c <= 0xdf ? 2
                  : c >= 0xe0 && c <= 0xef ? 3
                  : c >= 0xf0 && c <= 0xf4 ? 4
                                           : 0;
  // A character cut off by the end of the text counts as invalid; this must come before the loop,
  // which reads all of its `length` bytes.
  if (length == 0 || length > text.size()) return 0;
  for (size_t i = 1; i < length; i++) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
  }
  // Overlong forms, surrogates and code points past U+10FFFF.
  if (length == 3 && ((c == 0xe0 && byte(1) < 0xa0) || (c == 0xed && byte(1) >= 0xa0))) return 0;
  if (length == 4 && ((c == 0xf0 && byte(1) < 0x90) || (c == 0xf4 && byte(1) >= 0x90))) return 0;
  return length;
}

}  // namespace

// Takes one character per pass and drops at least one byte each time, so the loop ends on any
// input.
std::string markup_text(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    size_t length = utf8_length(text);
    unsigned char c = static_cast<unsigned char>(text[0]);
    if (length == 0 || (c < 0x20 && c != '\t') || c == 0x7f) {
      out += "\xEF\xBF\xBD";
      // After an invalid byte only that byte is skipped, so a good character behind it survives:
      // the bytes C3 41 give U+FFFD and then "A".
      length = length == 0 ? 1 : length;
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c == '\'') {
      out += "&#39;";
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return out;
}

std::string make_learner_page(std::string_view page_template, const page_settings& settings,
                              std::string_view lesson, std::string& problem) {
  // The page is spliced from left to right, so the title's mark has to come first. Only the first
  // occurrence of each mark is filled in.
  size_t title_at = page_template.find(TITLE_MARK);
  size_t lesson_at = page_template.find(LESSON_MARK);
  if (title_at == std::string_view::npos || lesson_at == std::string_view::npos ||
      lesson_at < title_at) {
    problem = "the learner page it was built with has no place for the lesson";
    return "";
  }
  // The settings and the lesson are compressed as one text: the JSON, a newline, then the lesson's
  // bytes unchanged.
  std::string part = settings_json(settings) + "\n";
  part.append(lesson);
  std::string packed;
  if (!compress_bytes(part, packed)) {
    problem = "the lesson could not be compressed";
    return "";
  }
  std::string page(page_template.substr(0, title_at));
  // The title goes in twice: escaped here as markup, and as a JSON string inside the packed part.
  // The base64 below needs no escaping, since its alphabet has no markup characters.
  page += markup_text(settings.title);
  // With the title's mark at 10, 15 characters long, and the lesson's at 40, this copies the 15
  // characters from 25 on.
  page +=
      page_template.substr(title_at + TITLE_MARK.size(), lesson_at - title_at - TITLE_MARK.size());
  page += base64(packed);
  page += page_template.substr(lesson_at + LESSON_MARK.size());
  return page;
}

}  // namespace pilot::page
