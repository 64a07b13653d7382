// src/learner/learner_page.cpp: the settings line, and the page filled in.
#include "learner/learner_page.h"

#include <array>

#include "learner/interface_texts.h"
#include "sys/html_text.h"
#include "sys/json_text.h"
#include "sys/utf8.h"

namespace pilot::learner {

namespace {

// The marks web/learner/make-page.mjs leaves in the page, in the order they stand there.
constexpr std::string_view LANG_MARK = "@@PILOT_LANG@@";
// fill_learner_page looks for the marks one after the other, so their order in its list of fills
// has to follow the page's.
constexpr std::string_view TITLE_MARK = "@@PILOT_TITLE@@";
constexpr std::string_view LOADING_MARK = "@@PILOT_LOADING@@";
constexpr std::string_view DAMAGED_MARK = "@@PILOT_DAMAGED@@";
constexpr std::string_view LESSON_MARK = "@@PILOT_LESSON@@";
// Lines of base64 in the page are cut at this length, so editors and mail take the file.
constexpr size_t BASE64_LINE_CHARS = 100;

void append_optional_number(std::string& json, const std::optional<int>& value) {
  json += value ? std::to_string(*value) : "null";
}

// An empty string becomes null, as an unset number does, so the reader has one test for a setting
// that was not given.
void append_optional_text(std::string& json, const std::string& value) {
  if (value.empty()) {
    json += "null";
  } else {
    append_json_string(json, value);
  }
}

// The fallback is for the texts alone: "de-AT" gives "de", while a tag the table has no language
// for, such as "xx", gives "en". The result is always a code fit for interface_text.
std::string_view texts_language(const page_settings& s) {
  std::string_view code = interface_language(s.lang);
  return code.empty() ? DEFAULT_PAGE_LANGUAGE : code;
}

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
  json += ",\"lang\":";
  // The tag goes out as it was asked for, so it can differ from the language of the texts after
  // it: "de-AT" beside the German texts.
  append_json_string(json, s.lang);
  json += ",\"texts\":";
  json += interface_texts_json(texts_language(s));
  return json + "}";
}

// The length of the character at the start of `text`: a valid UTF-8 sequence, else one byte.
size_t char_length(std::string_view text) {
  size_t length = utf8_sequence_length(text, 0);
  // One for an invalid byte, never zero, or the loops that step by this length would not move on.
  return length == 0 ? 1 : length;
}

// U+FFFE is EF BF BE and U+FFFF is EF BF BF. Both are valid as UTF-8, so the length check alone
// lets them through, yet XML does not allow them. Testing the length first keeps text[2] in range.
bool is_noncharacter(std::string_view text, size_t length) {
  return length == 3 && text.substr(0, 2) == "\xEF\xBF" && (text[2] == '\xBE' || text[2] == '\xBF');
}

}  // namespace

std::string lesson_part(const page_settings& settings, std::string_view lesson) {
  // The first newline ends the settings, and the lesson follows byte for byte. The JSON must
  // therefore hold no raw newline; one in a title is written as an escape.
  std::string part = settings_json(settings) + "\n";
  part.append(lesson);
  return part;
}

std::string base64_lines(std::string_view bytes) {
  static constexpr char DIGITS[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t in_line = 0;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes make 24 bits, cut into four digits of six. The casts keep bytes from 0x80 up
    // from being sign-extended over their neighbours. "fo" gives 0x666F00, so the digits are 25,
    // 38 and 60, "Zm8", and "=" stands for the third byte.
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += DIGITS[(n >> 18) & 63];
    out += DIGITS[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? DIGITS[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? DIGITS[n & 63] : '=';
    // Each turn adds four digits, so a line is full after 25 turns, or 75 bytes. The second test
    // leaves out the break when no bytes remain, so the text never ends in a newline.
    if ((in_line += 4) >= BASE64_LINE_CHARS && i + 3 < bytes.size()) {
      out += '\n';
      in_line = 0;
    }
  }
  return out;
}

std::string markup_text(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    size_t length = utf8_sequence_length(text, 0);
    unsigned char c = static_cast<unsigned char>(text[0]);
    // A byte that starts no valid sequence is replaced on its own, so C0 AF becomes two U+FFFD. A
    // line feed counts as a control character here and is replaced too.
    if ((c >= 0x80 && length == 0) || (c < 0x20 && c != '\t') || c == 0x7f ||
        is_noncharacter(text, length)) {
      out += "\xEF\xBF\xBD";
    } else if (length <= 1) {
      append_html_char(out, text[0]);
    } else {
      out.append(text.substr(0, char_length(text)));
    }
    text.remove_prefix(char_length(text));
  }
  return out;
}

std::string_view first_chars(std::string_view text, size_t max_chars) {
  // The end moves by whole characters, so a valid sequence is never cut. The result is a view into
  // `text` and lives no longer than its bytes.
  size_t at = 0;
  for (size_t count = 0; count < max_chars && at < text.size(); count++) {
    at += char_length(text.substr(at));
  }
  return text.substr(0, at);
}

std::string fill_learner_page(std::string_view page_template, const page_settings& settings,
                              std::string_view packed, std::string& problem) {
  std::string_view language = texts_language(settings);
  const std::array<std::pair<std::string_view, std::string>, 5> fills = {{
      {LANG_MARK, markup_text(settings.lang)},
      {TITLE_MARK, markup_text(settings.title)},
      {LOADING_MARK, markup_text(interface_text(language, "loading"))},
      {DAMAGED_MARK, markup_text(interface_text(language, "damaged"))},
      {LESSON_MARK, base64_lines(packed)},
  }};
  std::string page;
  size_t at = 0;
  for (const auto& [mark, text] : fills) {
    // The search runs over the template, from behind the last mark, and never over the text filled
    // in. A title that itself contains "@@PILOT_LESSON@@" is therefore copied as plain text.
    size_t found = page_template.find(mark, at);
    if (found == std::string_view::npos) {
      problem = "the learner page it was built with has no place for the lesson";
      return "";
    }
    page.append(page_template.substr(at, found - at));
    page += text;
    at = found + mark.size();
  }
  page.append(page_template.substr(at));
  return page;
}

}  // namespace pilot::learner
