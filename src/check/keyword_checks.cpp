// src/check/keyword_checks.cpp: the rules of an M: line's keywords, one function each.
#include "check/keyword_checks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/char_class.h"
#include "base/errors.h"
#include "base/scanner.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

// A keyword as the scanner gives it, and where it stands in the M:'s text.
struct keyword {
  std::string text;
  int at, end;
};

// The keywords of an M: line and where they stand in the line.
struct keyword_list {
  const char* text;  // the M:'s text
  int text_column;   // its column in pilot's line
  std::vector<keyword> words;

  int column(size_t i) const { return text_column + words[i].at; }
  int width(size_t i) const { return words[i].end - words[i].at; }
  bool glued(size_t i, size_t j) const { return words[i].end == words[j].at; }
};

bool has_letter(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

bool all_digits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void rule_keyword_too_long(line_report& report, const keyword_list& list, const scanner& s) {
  std::string word;
  for (const char* p = list.text + s.start; is_word_char(static_cast<unsigned char>(*p)); p++)
    word += *p;
  int column = list.text_column + s.start;
  finding* f = report.add(rule_id::name_too_long, column, static_cast<int>(word.size()),
                          quoted(word) + " is longer than " + std::to_string(MAX_TOKEN_CHARS) +
                              " characters: pilot ends the lesson when it comes to this "
                              "keyword, with " +
                              pilot_message(ERR_NAME_TOO_LONG, s.token));
  report.note_here(f, column, "keep keywords shorter: a part of a long word matches it anyway");
}

// A keyword that is a variable: undefined-variable, or keyword-number for a "#" one.
void rule_keyword_variable(line_report& report, const lesson_context& ctx, const keyword_list& list,
                           size_t i) {
  const std::string& name = list.words[i].text;
  if (!ctx.variables.is_created(name)) {
    finding* f =
        report.add(rule_id::undefined_variable, list.column(i), list.width(i),
                   "no `C:` or `A:` of this lesson creates " + quoted(name) + ": pilot reports " +
                       pilot_message(ERR_UNDEFINED_VARIABLE, name) + " here and stops matching");
    std::string similar = ctx.similar_variable(name);
    if (!similar.empty()) {
      report.note_here(f, list.column(i), "did you mean " + quoted(similar) + "?");
    }
  } else if (name[0] == '#') {
    report.add(rule_id::keyword_number, list.column(i), list.width(i),
               quoted(name) +
                   " holds a number, which is also found inside longer numbers: when it holds "
                   "35, the answers `135` and `350` match too");
  }
}

// A keyword as it reads with its commas taken for blanks: `yes,no` is `yes no`, and `yes,`
// before a blank is `yes`.
std::string without_commas(const std::string& word) {
  std::string out;
  for (char c : word) {
    if (c != ',') {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void rule_keyword_comma(line_report& report, const keyword_list& list, size_t i) {
  const std::string& word = list.words[i].text;
  if (word.find(',') == std::string::npos) return;
  std::string separated = without_commas(word);
  finding* f =
      report.add(rule_id::keyword_comma, list.column(i), list.width(i),
                 quoted(word) + " is one keyword: blanks separate keywords, commas do not");
  report.fix(f, list.column(i), list.width(i), separated, true);
  // The whole line as it reads with every keyword's commas so taken.
  std::string line(report.line().text, static_cast<size_t>(list.text_column - 1));
  for (size_t k = 0, from = 0; k <= list.words.size(); k++) {
    size_t to = k < list.words.size() ? static_cast<size_t>(list.words[k].at)
                                      : std::string(list.text).size();
    line.append(list.text + from, to - from);
    if (k == list.words.size()) break;
    const std::string& w = list.words[k].text;
    line += is_sigil(static_cast<unsigned char>(w[0])) ? w : without_commas(w);
    from = static_cast<size_t>(list.words[k].end);
  }
  report.note_here(f, list.column(i), "did you mean " + quoted(line) + "?");
}

void rule_keyword_short(line_report& report, const keyword_list& list, size_t i) {
  const std::string& word = list.words[i].text;
  if (word.size() != 1) return;
  const std::vector<keyword>& words = list.words;
  bool glued_before = i > 0 && list.glued(i - 1, i);
  bool glued_after = i + 1 < words.size() && list.glued(i, i + 1);
  if (glued_before || glued_after) {
    size_t from = i, to = i;
    while (from > 0 && list.glued(from - 1, from)) from--;
    while (to + 1 < words.size() && list.glued(to, to + 1)) to++;
    std::string whole(list.text + words[from].at,
                      static_cast<size_t>(words[to].end - words[from].at));
    report.add(rule_id::keyword_short, list.column(i), list.width(i),
               quoted(whole) + " is cut into keywords at " + quoted(word) +
                   ", which alone matches any answer with a " + quoted(word) + " in it");
  } else if (word[0] >= '0' && word[0] <= '9') {
    report.add(rule_id::keyword_short, list.column(i), list.width(i),
               quoted(word) +
                   " is a keyword of one digit: it matches any answer that holds it, such as " +
                   quoted("1" + word) + " or " + quoted(word + "0"));
  } else {
    report.add(rule_id::keyword_short, list.column(i), list.width(i),
               quoted(word) + " is a keyword of one character: it matches any answer with a " +
                   quoted(word) + " anywhere in it");
  }
}

void rule_keyword_number(line_report& report, const keyword_list& list, size_t i) {
  const std::string& word = list.words[i].text;
  if (word.size() < 2 || !all_digits(word)) return;
  report.add(rule_id::keyword_number, list.column(i), list.width(i),
             quoted(word) +
                 " is a number, which is also found inside longer numbers: the answers " +
                 quoted("1" + word) + " and " + quoted(word + "0") + " match too");
}

// One keyword in two cases only: the third way of writing it is missed.
void rule_keyword_case(line_report& report, const keyword_list& list) {
  const std::vector<keyword>& words = list.words;
  // The keywords with a letter, by their lower case: a few a line, so sorted, not hashed.
  std::vector<std::pair<std::string, size_t>> by_case;
  for (size_t i = 0; i < words.size(); i++) {
    const std::string& word = words[i].text;
    if (!is_sigil(static_cast<unsigned char>(word[0])) && has_letter(word)) {
      by_case.emplace_back(ascii_lower(word), i);
    }
  }
  if (by_case.size() < 2) return;
  std::sort(by_case.begin(), by_case.end());
  for (size_t from = 0; from < by_case.size();) {
    size_t to = from;
    while (to < by_case.size() && by_case[to].first == by_case[from].first) to++;
    std::vector<size_t> group;  // the keywords written so, in the order of the line
    for (size_t k = from; k < to; k++) group.push_back(by_case[k].second);
    from = to;
    std::vector<std::string> spellings;
    for (size_t k : group) {
      if (std::find(spellings.begin(), spellings.end(), words[k].text) == spellings.end()) {
        spellings.push_back(words[k].text);
      }
    }
    if (spellings.size() != 2) continue;
    std::string low = ascii_lower(spellings[0]), capital = low, high = ascii_upper(low);
    size_t first_letter = capital.find_first_not_of("0123456789_.,:;'\"!?");
    if (first_letter != std::string::npos)
      capital[first_letter] = ascii_upper(capital.substr(first_letter, 1))[0];
    auto held = [&](const std::string& way) {
      return std::find(spellings.begin(), spellings.end(), way) != spellings.end();
    };
    // With the upper-case form in the list, the answers it misses are written oddly.
    if (held(high)) continue;
    std::vector<std::string> missed;
    for (const std::string& way : {low, capital, high}) {
      if (!held(way)) missed.push_back(way);
    }
    if (missed.empty()) continue;
    size_t second = 0, last = group.back();
    for (size_t k : group) {
      if (words[k].text == spellings[1]) {
        second = k;
        break;
      }
    }
    std::string added;
    for (const std::string& way : missed) added += " " + way;
    finding* f = report.add(rule_id::keyword_case, list.column(second), list.width(second),
                            quoted(spellings[0]) + " and " + quoted(spellings[1]) +
                                " differ only in case: matching tells upper and lower case "
                                "apart, so " +
                                quoted(missed[0]) + " matches neither");
    // The missing forms, behind the last keyword of the group.
    int behind = list.text_column + words[last].end;
    report.fix(f, behind, 0, added, true);
    std::string line = report.line().text;
    line.insert(static_cast<size_t>(behind - 1), added);
    report.note_here(f, list.column(second), "did you mean " + quoted(line) + "?");
  }
}

void rule_keyword_overlap(line_report& report, const keyword_list& list) {
  if (!report.is_on(rule_id::keyword_overlap)) return;
  const std::vector<keyword>& words = list.words;
  for (size_t j = 0; j < words.size(); j++) {
    const std::string& longer = words[j].text;
    if (is_sigil(static_cast<unsigned char>(longer[0]))) continue;
    for (size_t i = 0; i < words.size(); i++) {
      const std::string& part = words[i].text;
      if (i == j || part.size() < 2 || part.size() >= longer.size() ||
          is_sigil(static_cast<unsigned char>(part[0])) || longer.find(part) == std::string::npos) {
        continue;
      }
      report.add(rule_id::keyword_overlap, list.column(j), list.width(j),
                 quoted(longer) + " holds the keyword " + quoted(part) +
                     ", which matches every answer " + quoted(longer) +
                     " matches: " + quoted(longer) + " adds nothing");
      break;
    }
  }
}

}  // namespace

void check_keywords(line_report& report, const lesson_context& ctx, const char* text,
                    int text_column) {
  keyword_list list{text, text_column, {}};
  scanner s{text};
  while (const char* t = next_token(s)) list.words.push_back(keyword{t, s.start, s.pos});
  if (s.too_long) rule_keyword_too_long(report, list, s);
  for (size_t i = 0; i < list.words.size(); i++) {
    if (is_sigil(static_cast<unsigned char>(list.words[i].text[0]))) {
      rule_keyword_variable(report, ctx, list, i);
      continue;
    }
    rule_keyword_comma(report, list, i);
    rule_keyword_short(report, list, i);
    rule_keyword_number(report, list, i);
  }
  rule_keyword_case(report, list);
  rule_keyword_overlap(report, list);
}

}  // namespace pilot::check
