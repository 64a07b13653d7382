// src/check/value_rules.cpp: the rules of what an A: takes and a C: computes.
#include <cstring>

#include "base/char_class.h"
#include "base/errors.h"
#include "base/scanner.h"
#include "check/line_checks.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

// The whole word that begins at `p`, as far as it is made of word characters.
std::string word_at(const char* p) {
  std::string word;
  while (is_word_char(static_cast<unsigned char>(*p))) word += *p++;
  return word;
}

}  // namespace

void line_checker::check_accept(const statement& st) {
  const char* text = st.parts.text;
  if (text[0] == '\0') return;
  first_token target = read_first_token(text);
  if (!target.present) return;
  int column = column_of(text) + target.at;
  if (target.too_long) {
    finding* f = report_word_too_long(column, text + target.at, target.text);
    report_.note_here(f, column,
                      "a variable's name has at most " + std::to_string(MAX_NAME_CHARS) +
                          " characters, `$` or `#` included");
    return;
  }
  if (!is_sigil(static_cast<unsigned char>(target.text[0]))) {
    rule_accept_operand(target.text, column);
    return;
  }
  if (target.text[0] == '#') rule_accept_number(target.text, column);
  rule_accept_extra(text, target);
}

finding* line_checker::report_word_too_long(int column, const char* word_start,
                                            const std::string& first_chars) {
  std::string word = word_at(word_start);
  return report_.add(rule_id::name_too_long, column, static_cast<int>(word.size()),
                     quoted(word) + " is longer than " + std::to_string(MAX_TOKEN_CHARS) +
                         " characters: pilot ends the lesson here with " +
                         pilot_message(ERR_NAME_TOO_LONG, first_chars));
}

void line_checker::rule_accept_operand(const std::string& name, int column) {
  finding* f = report_.add(rule_id::accept_operand, column, static_cast<int>(name.size()),
                           quoted(name) + " is not a variable: pilot reports " +
                               pilot_message(ERR_BAD_IDENTIFIER, name) + " and takes no answer");
  if (!is_ascii_letter(name[0])) return;
  report_.fix(f, column, 0, "$", true);
  report_.note_here(f, column, "did you mean " + quoted("A: $" + name) + "?");
}

// What the lesson asks before an A:, to tell whether it expects a number.
void line_checker::note_question(const char* text) {
  question_seen_ = true;
  if (question_numeric_) return;
  auto says = [](const char* p, const char* word) {  // `word` in lower case, at p in any case
    for (; *word != '\0'; p++, word++) {
      char c = *p >= 'A' && *p <= 'Z' ? static_cast<char>(*p - 'A' + 'a') : *p;
      if (c != *word) return false;
    }
    return true;
  };
  if (std::strpbrk(text, "0123456789#") != nullptr) {
    question_numeric_ = true;
    return;
  }
  for (const char* p = std::strpbrk(text, "nNdD"); p != nullptr && !question_numeric_;
       p = std::strpbrk(p + 1, "nNdD")) {
    question_numeric_ = says(p, "number") || says(p, "digit");
  }
}

// Whether the lesson gives reason to expect a word for the A: being read: its question asks
// for none of the signs of a number, or an M: tests the answer as words.
bool line_checker::expects_words() const {
  const std::vector<line_no>& matched = ctx_.facts.number_accepts_matched;
  return std::binary_search(matched.begin(), matched.end(), line_->number) ||
         (question_seen_ && !question_numeric_);
}

// Only where the lesson gives reason to expect a word: a drill that asks for numbers would
// have the same advice on each of its A: lines.
void line_checker::rule_accept_number(const std::string& name, int column) {
  if (!expects_words()) return;
  finding* f = report_.add(rule_id::accept_number, column, static_cast<int>(name.size()),
                           "the lesson ends here when the answer is not a whole number, such as "
                           "`twelve`, ` 12`, `12 ` or `1.5`: pilot reports " +
                               pilot_message(ERR_BAD_NUMBER));
  report_.note_here(f, column,
                    "to take any answer, write " + quoted("A: $" + name.substr(1)) +
                        " and test it with `M:`; to keep " + quoted(name) +
                        ", tell the learner to type digits only");
}

void line_checker::rule_accept_extra(const char* text, const first_token& target) {
  scanner s{text};
  s.pos = target.end;
  if (next_token(s) == nullptr && !s.too_long) return;
  report_.add(
      rule_id::accept_extra, column_of(text) + s.start, 0,
      "only " + quoted(target.text) + " takes the answer: pilot ignores the rest of the line");
}

void line_checker::check_compute(const statement& st) {
  const char* text = st.parts.text;
  scanner s{text};
  const char* name = next_token(s);
  int column = column_of(text) + s.start;
  if (name == nullptr && s.too_long) {
    report_word_too_long(column, text + s.start, s.token);
    return;
  }
  if (name == nullptr || !is_sigil(static_cast<unsigned char>(name[0]))) {
    rule_compute_target(name, column);
    return;
  }
  std::string target = name;
  const char* equals = next_token(s);
  if (equals == nullptr && s.too_long) {
    report_word_too_long(column_of(text) + s.start, text + s.start, s.token);
    return;
  }
  if (equals == nullptr || equals[0] != '=') {
    rule_compute_equals(target, equals, column_of(text) + s.start);
    return;
  }
  if (target[0] == '$') {
    rule_value_blank(target, text + s.pos);
    check_references(report_, ctx_, text + s.pos, column_of(text) + s.pos);
  } else {
    check_expression(report_, ctx_, text, column_of(text), s.pos);
  }
}

void line_checker::rule_compute_target(const char* name, int column) {
  finding* f = report_.add(rule_id::compute_target, column,
                           name != nullptr ? static_cast<int>(std::strlen(name)) : 1,
                           "pilot reports " + pilot_message(ERR_BAD_LHS) +
                               ": `C:` begins with the `$` or `#` variable it gives a value");
  if (name == nullptr || !is_ascii_letter(name[0])) return;
  report_.note_here(f, column,
                    std::string("did you mean ") + quoted(std::string("$") + name) + " or " +
                        quoted(std::string("#") + name) + "?");
}

// Blanks around the value of a "$" variable that an M: takes as a keyword: the keyword then
// holds them, and an answer without them does not match.
void line_checker::rule_value_blank(const std::string& target, const char* value) {
  auto used = ctx_.facts.keyword_variables.find(target);
  if (used == ctx_.facts.keyword_variables.end()) return;
  std::string text = value;
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return;  // empty, or blanks alone
  size_t last = text.find_last_not_of(" \t");
  std::string core = text.substr(first, last + 1 - first);
  auto report = [&](size_t at, size_t width, const char* where) {
    int column = column_of(value) + static_cast<int>(at);
    finding* f =
        report_.add(rule_id::value_blank, column, static_cast<int>(width),
                    quoted(target) + " gets " + quoted(text) + ", with the blank " + where +
                        ": as a keyword of `M:` it matches only answers that hold " + quoted(text) +
                        ", blanks included, never " + quoted(core) + " alone");
    report_.fix(f, column, static_cast<int>(width), "", true);
    report_.note(f, used->second.physical, used->second.column, used->second.char_column,
                 quoted(target) + " is a keyword here");
  };
  if (first > 0) {
    report(0, first, "after `=`");
  } else if (last + 1 < text.size()) {
    report(last + 1, text.size() - last - 1, "at the end of the line");
  }
}

// `equals` is the token where "=" belongs, or null at the end of the line.
void line_checker::rule_compute_equals(const std::string& target, const char* equals, int column) {
  int at = equals == nullptr ? line_->length + 1 : column;
  report_.add(rule_id::compute_equals, at,
              equals == nullptr ? 0 : static_cast<int>(std::strlen(equals)),
              "pilot reports " + pilot_message(ERR_MISSING_EQUALS) + ": " + quoted(target) +
                  " is created, empty, and gets no value");
}

}  // namespace pilot::check
