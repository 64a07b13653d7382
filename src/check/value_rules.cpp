// src/check/value_rules.cpp: the rules of what an A: takes and a C: computes.
#include "check/value_rules.h"

#include <algorithm>
#include <cstring>

#include "base/ascii_case.h"
#include "base/char_class.h"
#include "base/errors.h"
#include "base/scanner.h"
#include "check/arithmetic_checks.h"
#include "check/first_token.h"
#include "check/text_checks.h"
#include "check/wording.h"
#include "sys/utf8.h"

namespace pilot::check {

namespace {

// The whole word that begins at `p`, as far as it is made of word characters.
std::string word_at(const char* p) {
  std::string word;
  while (is_word_char(static_cast<unsigned char>(*p))) word += *p++;
  return word;
}

finding* report_word_too_long(line_report& report, int column, const char* word_start,
                              const std::string& first_chars) {
  std::string word = word_at(word_start);
  return report.add(rule_id::name_too_long, column, static_cast<int>(word.size()),
                    quoted(word) + " is longer than " + std::to_string(MAX_TOKEN_CHARS) +
                        " characters: pilot ends the lesson here with " +
                        pilot_message(ERR_NAME_TOO_LONG, first_chars));
}

void rule_accept_operand(line_report& report, const std::string& name, int column) {
  finding* f = report.add(rule_id::accept_operand, column, static_cast<int>(name.size()),
                          quoted(name) + " is not a variable: pilot reports " +
                              pilot_message(ERR_BAD_IDENTIFIER, name) + " and takes no answer");
  if (!is_ascii_letter(name[0])) return;
  report.fix(f, column, 0, "$", true);
  report.note_here(f, column, "did you mean " + quoted("A: $" + name) + "?");
}

// `A: #NAME` where the lesson gives reason to expect words: an M: tests the answer, or the
// lesson never uses its number (no expression or condition reads it). Either can be told from
// the lesson alone, so a teacher knows when to expect it.
void rule_accept_number(line_report& report, const lesson_context& lesson, const std::string& name,
                        int column) {
  const std::vector<line_no>& matched = lesson.facts.number_accepts_matched;
  bool tested_as_words = std::binary_search(matched.begin(), matched.end(), report.line().number);
  auto known = lesson.facts.variables.find(name);
  bool used_as_number = known != lesson.facts.variables.end() && known->second.by_number_use;
  if (!tested_as_words && used_as_number) return;
  finding* f = report.add(rule_id::accept_number, column, static_cast<int>(name.size()),
                          "the lesson ends here when the answer is not a whole number, such as "
                          "`twelve`, ` 12`, `12 ` or `1.5`: pilot reports " +
                              pilot_message(ERR_BAD_NUMBER));
  std::string text = quoted("A: $" + name.substr(1));
  report.note_here(
      f, column,
      tested_as_words
          ? "an `M:` then tests the answer as words: write " + text + ", which takes any answer"
          : "the lesson never computes with " + quoted(name) + " nor compares it: write " + text +
                ", which takes any answer");
}

// The bytes of the character that begins at `p` (base/utf8.h); 1 at the terminator.
size_t character_bytes(const char* p) {
  size_t n = utf8_char_bytes(p, 0);
  return n == 0 ? 1 : n;
}

// A name as it could be written in a text: letters of Latin-1 with their accents taken off
// (`É` as `E`, `ß` as `SS`), any other character left out.
std::string name_for_texts(const std::string& name) {
  // U+00C0 to U+00FF in order, "" for a sign or a letter with no plain one.
  static const char* const plain[64] = {
      "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
      "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "ss",
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
      "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};
  std::string out(1, name[0]);
  for (size_t i = 1; i < name.size();) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    size_t n = character_bytes(name.c_str() + i);
    if (is_name_char(c)) {
      out += static_cast<char>(c);
    } else if (n == 2 && (c == 0xC3 || c == 0xC2)) {
      unsigned char second = static_cast<unsigned char>(name[i + 1]);
      if (c == 0xC3) out += plain[second - 0x80];
    }
    i += n;
  }
  return out;
}

// The variable an A: or a C: names holds a character that a text does not read as part of a
// name: each reference to it in a text stops short of it, and names another variable.
void rule_name_characters(line_report& report, const std::string& name, int column) {
  size_t at = 1;
  while (at < name.size() && is_name_char(static_cast<unsigned char>(name[at]))) at++;
  if (at >= name.size()) return;
  std::string character = name.substr(at, character_bytes(name.c_str() + at));
  finding* f = report.add(
      rule_id::name_characters, column, static_cast<int>(name.size()),
      quoted(name) + " holds " + quoted(character) +
          ": a text reads a name only as far as its letters from A to Z, digits and `_`, so " +
          quoted(name) + " in a text is " + quoted(name.substr(0, at)) + ", another variable");
  std::string plain = name_for_texts(name);
  report.note_here(
      f, column,
      "name it with those characters only" +
          (plain.size() > 1 && !(plain[1] >= '0' && plain[1] <= '9') ? ", as in " + quoted(plain)
                                                                     : std::string()));
}

// An A: whose variable the lines below leave alone, while they name a namesake (the other sign,
// or other cases) that no C: creates: the answer was meant for that one.
void rule_accept_namesake(line_report& report, const lesson_context& lesson,
                          const std::string& name, int column) {
  const auto& mixups = lesson.facts.accepts_with_namesake;
  line_no here = report.line().number;
  auto found =
      std::lower_bound(mixups.begin(), mixups.end(), here,
                       [](const lesson_facts::sign_mixup& m, line_no l) { return m.accept < l; });
  if (found == mixups.end() || found->accept != here) return;
  const std::string& other = found->name;
  auto known = lesson.facts.variables.find(other);
  if (known != lesson.facts.variables.end() && known->second.by_compute) return;
  const line_map& lines = lesson.facts.lines;
  finding* f = report.add(rule_id::accept_namesake, column, static_cast<int>(name.size()),
                          "the answer goes to " + quoted(name) + ", but the lines below use " +
                              quoted(other) +
                              ", another variable, which no `C:` creates: did "
                              "you mean " +
                              quoted("A: " + other) + "?");
  report.fix(f, column, static_cast<int>(name.size()), other, false);
  report.note(f, lines.physical(found->use), lines.column(found->use) + found->use_column - 1,
              lines.char_column(found->use) + found->use_column - 1,
              quoted(other) + " is used here");
}

void rule_accept_extra(line_report& report, const char* text, const first_token& target) {
  scanner s{text};
  s.pos = target.end;
  if (next_token(s) == nullptr && !s.too_long) return;
  report.add(
      rule_id::accept_extra, report.column_of(text) + s.start, 0,
      "only " + quoted(target.text) + " takes the answer: pilot ignores the rest of the line");
}

void rule_compute_target(line_report& report, const char* name, int column) {
  finding* f = report.add(rule_id::compute_target, column,
                          name != nullptr ? static_cast<int>(std::strlen(name)) : 1,
                          "pilot reports " + pilot_message(ERR_BAD_LHS) +
                              ": `C:` begins with the `$` or `#` variable it gives a value");
  if (name == nullptr || !is_ascii_letter(name[0])) return;
  report.note_here(f, column,
                   std::string("did you mean ") + quoted(std::string("$") + name) + " or " +
                       quoted(std::string("#") + name) + "?");
}

// Blanks around the value of a "$" variable that an M: takes as a keyword: the keyword then
// holds them, and an answer without them does not match.
void rule_value_blank(line_report& report, const lesson_context& lesson, const std::string& target,
                      const char* value) {
  auto used = lesson.facts.keyword_variables.find(target);
  if (used == lesson.facts.keyword_variables.end()) return;
  std::string text = value;
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return;  // empty, or blanks alone
  size_t last = text.find_last_not_of(" \t");
  std::string core = text.substr(first, last + 1 - first);
  auto add = [&](size_t at, size_t width, const char* where) {
    int column = report.column_of(value) + static_cast<int>(at);
    finding* f =
        report.add(rule_id::value_blank, column, static_cast<int>(width),
                   quoted(target) + " gets " + quoted(text) + ", with the blank " + where +
                       ": as a keyword of `M:` it matches only answers that hold " + quoted(text) +
                       ", blanks included, never " + quoted(core) + " alone");
    report.fix(f, column, static_cast<int>(width), "", true);
    report.note(f, used->second.physical, used->second.column, used->second.char_column,
                quoted(target) + " is a keyword here");
  };
  if (first > 0) {
    add(0, first, "after `=`");
  } else if (last + 1 < text.size()) {
    add(last + 1, text.size() - last - 1, "at the end of the line");
  }
}

// A "$" value written in quotes, as other languages write a text: the quotes are part of it.
void rule_value_quotes(line_report& report, const std::string& target, const char* value) {
  std::string text = value;
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return;
  size_t last = text.find_last_not_of(" \t");
  char quote = text[first];
  if (last <= first || (quote != '"' && quote != '\'') || text[last] != quote) return;
  std::string inner = text.substr(first + 1, last - first - 1);
  if (inner.find(quote) != std::string::npos) return;  // quotes around pieces: value-plus says more
  int column = report.column_of(value) + static_cast<int>(first);
  finding* f = report.add(rule_id::value_quotes, column, static_cast<int>(last + 1 - first),
                          quoted(target) +
                              " gets its quotes too: a text value is the rest of "
                              "the line as it stands, so `T:` types " +
                              quoted(text.substr(first, last + 1 - first)) +
                              " and `M:` looks for the quotes");
  report.fix(f, column, static_cast<int>(last + 1 - first), inner, true);
}

// A "$" value joined from pieces with `+`, as other languages join texts: the `+` and the
// blanks around it are part of the text.
void rule_value_plus(line_report& report, const std::string& target, const char* value) {
  const char* plus = std::strstr(value, " + ");
  if (plus == nullptr) return;
  // A piece beside it that is a reference or in quotes: a sum of numbers may be meant as text.
  const char* after = plus + 3;
  while (is_blank(static_cast<unsigned char>(*after))) after++;
  const char* before = plus;
  while (before > value && is_blank(static_cast<unsigned char>(before[-1]))) before--;
  bool piece_after = *after == '$' || *after == '#' || *after == '"' || *after == '\'';
  const char* word = before;
  while (word > value && is_name_char(static_cast<unsigned char>(word[-1]))) word--;
  bool reference_before = word < before && word > value && (word[-1] == '$' || word[-1] == '#');
  bool quote_before = before > value && (before[-1] == '"' || before[-1] == '\'');
  if (!piece_after || !(reference_before || quote_before)) return;
  finding* f = report.add(rule_id::value_plus, report.column_of(plus) + 1, 1,
                          "`+` joins nothing in a text value: " + quoted(target) +
                              " gets the rest of the line as it stands, the `+` and its blanks "
                              "included");
  report.note_here(f, report.column_of(value),
                   "write the pieces side by side, as in `C: $FULL=$FIRST $LAST`");
}

// `equals` is the token where "=" belongs, or null at the end of the line.
void rule_compute_equals(line_report& report, const std::string& target, const char* equals,
                         int column) {
  int at = equals == nullptr ? report.line().length + 1 : column;
  report.add(rule_id::compute_equals, at,
             equals == nullptr ? 0 : static_cast<int>(std::strlen(equals)),
             "pilot reports " + pilot_message(ERR_MISSING_EQUALS) + ": " + quoted(target) +
                 " is created, empty, and gets no value");
}

}  // namespace

void check_accept(line_report& report, const lesson_context& lesson, const statement& st) {
  const char* text = st.parts.text;
  if (text[0] == '\0') return;
  first_token target = read_first_token(text);
  if (!target.present) return;
  int column = report.column_of(text) + target.at;
  if (target.too_long) {
    finding* f = report_word_too_long(report, column, text + target.at, target.text);
    report.note_here(f, column,
                     "a variable's name has at most " + std::to_string(MAX_NAME_CHARS) +
                         " characters, `$` or `#` included");
    return;
  }
  if (!is_sigil(static_cast<unsigned char>(target.text[0]))) {
    rule_accept_operand(report, target.text, column);
    return;
  }
  rule_name_characters(report, target.text, column);
  rule_accept_namesake(report, lesson, target.text, column);
  if (target.text[0] == '#') rule_accept_number(report, lesson, target.text, column);
  rule_accept_extra(report, text, target);
}

void check_compute(line_report& report, const lesson_context& lesson, const statement& st) {
  const char* text = st.parts.text;
  scanner s{text};
  const char* name = next_token(s);
  int column = report.column_of(text) + s.start;
  if (name == nullptr && s.too_long) {
    report_word_too_long(report, column, text + s.start, s.token);
    return;
  }
  if (name == nullptr || !is_sigil(static_cast<unsigned char>(name[0]))) {
    rule_compute_target(report, name, column);
    return;
  }
  std::string target = name;
  rule_name_characters(report, target, column);
  const char* equals = next_token(s);
  if (equals == nullptr && s.too_long) {
    report_word_too_long(report, report.column_of(text) + s.start, text + s.start, s.token);
    return;
  }
  if (equals == nullptr || equals[0] != '=') {
    rule_compute_equals(report, target, equals, report.column_of(text) + s.start);
    return;
  }
  if (target[0] == '$') {
    rule_value_blank(report, lesson, target, text + s.pos);
    rule_value_quotes(report, target, text + s.pos);
    rule_value_plus(report, target, text + s.pos);
    check_references(report, lesson, text + s.pos, report.column_of(text) + s.pos);
  } else {
    check_expression(report, lesson, text, report.column_of(text), s.pos);
  }
}

}  // namespace pilot::check
