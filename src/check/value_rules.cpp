// src/check/value_rules.cpp: the rules of what an A: takes and a C: computes.
#include "check/value_rules.h"

#include <algorithm>
#include <cstring>

#include "base/char_class.h"
#include "base/errors.h"
#include "base/scanner.h"
#include "check/arithmetic_checks.h"
#include "check/first_token.h"
#include "check/text_checks.h"
#include "check/wording.h"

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

// Whether the lesson gives reason to expect a word for the A: being read: its question asks
// for none of the signs of a number, or an M: tests the answer as words.
bool expects_words(const line_report& report, const lesson_context& lesson,
                   const question_state& question) {
  const std::vector<line_no>& matched = lesson.facts.number_accepts_matched;
  return std::binary_search(matched.begin(), matched.end(), report.line().number) ||
         (question.seen && !question.numeric);
}

// Only where the lesson gives reason to expect a word: a drill that asks for numbers would
// have the same advice on each of its A: lines.
void rule_accept_number(line_report& report, const lesson_context& lesson,
                        const question_state& question, const std::string& name, int column) {
  if (!expects_words(report, lesson, question)) return;
  finding* f = report.add(rule_id::accept_number, column, static_cast<int>(name.size()),
                          "the lesson ends here when the answer is not a whole number, such as "
                          "`twelve`, ` 12`, `12 ` or `1.5`: pilot reports " +
                              pilot_message(ERR_BAD_NUMBER));
  report.note_here(f, column,
                   "to take any answer, write " + quoted("A: $" + name.substr(1)) +
                       " and test it with `M:`; to keep " + quoted(name) +
                       ", tell the learner to type digits only");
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

// What the lesson asks before an A:, to tell whether it expects a number.
void note_question(question_state& question, const char* text) {
  question.seen = true;
  if (question.numeric) return;
  auto says = [](const char* p, const char* word) {  // `word` in lower case, at p in any case
    for (; *word != '\0'; p++, word++) {
      char c = *p >= 'A' && *p <= 'Z' ? static_cast<char>(*p - 'A' + 'a') : *p;
      if (c != *word) return false;
    }
    return true;
  };
  if (std::strpbrk(text, "0123456789#") != nullptr) {
    question.numeric = true;
    return;
  }
  for (const char* p = std::strpbrk(text, "nNdD"); p != nullptr && !question.numeric;
       p = std::strpbrk(p + 1, "nNdD")) {
    question.numeric = says(p, "number") || says(p, "digit");
  }
}

void check_accept(line_report& report, const lesson_context& lesson, const statement& st,
                  const question_state& question) {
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
  if (target.text[0] == '#') rule_accept_number(report, lesson, question, target.text, column);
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
    check_references(report, lesson, text + s.pos, report.column_of(text) + s.pos);
  } else {
    check_expression(report, lesson, text, report.column_of(text), s.pos);
  }
}

}  // namespace pilot::check
