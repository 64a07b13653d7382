// src/check/keyword_checks.cpp: the rules of an M: line's keywords, one function each.
#include "check/keyword_checks.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "base/char_class.h"
#include "base/errors.h"
#include "base/scanner.h"
#include "check/word_cases.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

// A keyword as the scanner gives it, and where it stands in the M:'s text.
struct keyword {
  // A copy, so it stays as it is while the scanner moves on to later tokens.
  std::string text;
  // Byte offsets from the start of the M:'s text; `end` is one past the last byte, so end - at is
  // the width.
  int at, end;
};

// The keywords of an M: line and where they stand in the line.
struct keyword_list {
  // Borrowed and ended by a null byte; the offsets in `words` count from here.
  const char* text;  // the M:'s text
  // Counts from 1: text_column - 1 bytes of the line stand before the text.
  int text_column;   // its column in pilot's line
  std::vector<keyword> words;

  int column(size_t i) const { return text_column + words[i].at; }
  int width(size_t i) const { return words[i].end - words[i].at; }
  // True when nothing, not even a blank, stands between the two: a keyword at 0 to 3 and the next
  // at 3 to 4 are glued. Meant for neighbours, i before j.
  bool glued(size_t i, size_t j) const { return words[i].end == words[j].at; }
};

// An empty text is no number, though all_of alone would say yes to it.
bool all_digits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Relies on the scanner still standing at the token that was too long. The word is read again from
// the text at s.start, so that the message and the marked width cover its whole run of word
// characters.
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
  // An undefined variable gets this finding alone; the "#" warning is for a variable that the
  // lesson does create. A created variable with another sigil gets none.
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

// The characters that other dialects, and other languages, separate keywords with: here they
// belong to the word.
constexpr const char* KEYWORD_SEPARATORS = ",;|";

bool is_separator(char c) { return std::strchr(KEYWORD_SEPARATORS, c) != nullptr && c != '\0'; }

// The first separator a keyword holds, or '\0'.
char separator_in(const std::string& word) {
  for (char c : word) {
    if (is_separator(c)) return c;
  }
  return '\0';
}

// A keyword as it reads with its separators taken for blanks: `yes,no` is `yes no`, and `yes,`
// before a blank is `yes`.
std::string without_separators(const std::string& word) {
  std::string out;
  for (char c : word) {
    if (!is_separator(c)) {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string separators_named(char c) {
  switch (c) {
    case ',': return "commas do not";
    case ';': return "semicolons do not";
    default: return quoted(std::string(1, c)) + " does not";
  }
}

void rule_keyword_comma(line_report& report, const keyword_list& list, size_t i) {
  const std::string& word = list.words[i].text;
  char separator = separator_in(word);
  if (separator == '\0') return;
  std::string separated = without_separators(word);
  finding* f = report.add(
      rule_id::keyword_comma, list.column(i), list.width(i),
      quoted(word) + " is one keyword: blanks separate keywords, " + separators_named(separator));
  report.fix(f, list.column(i), list.width(i), separated, true);
  // The whole line as it reads with every keyword's separators so taken.
  std::string line(report.line().text, static_cast<size_t>(list.text_column - 1));
  for (size_t k = 0, from = 0; k <= list.words.size(); k++) {
    size_t to = k < list.words.size() ? static_cast<size_t>(list.words[k].at)
                                      : std::string(list.text).size();
    line.append(list.text + from, to - from);
    if (k == list.words.size()) break;
    const std::string& w = list.words[k].text;
    line += is_sigil(static_cast<unsigned char>(w[0])) ? w : without_separators(w);
    from = static_cast<size_t>(list.words[k].end);
  }
  report.note_here(f, list.column(i), "did you mean " + quoted(line) + "?");
}

// Where the marks end a keyword that ends in full stops, exclamation or question marks after a
// letter or a digit, or std::string::npos: an answer must hold the marks too, and learners
// seldom type them. Not `U.S.`, whose stops are part of how it is written.
size_t trailing_marks(const std::string& word) {
  size_t end = word.size();
  while (end > 0 && std::strchr(".!?", word[end - 1]) != nullptr) end--;
  if (end == word.size() || end == 0 || separator_in(word) != '\0') return std::string::npos;
  unsigned char before = static_cast<unsigned char>(word[end - 1]);
  if (!is_word_char(before) && before < 0x80) return std::string::npos;
  if (word.find('.') < end) return std::string::npos;
  return end;
}

void rule_keyword_punctuation(line_report& report, const keyword_list& list, size_t i) {
  const std::string& word = list.words[i].text;
  size_t end = trailing_marks(word);
  if (end == std::string::npos) return;
  std::string bare = word.substr(0, end);
  std::string mark = word.substr(end);
  finding* f = report.add(rule_id::keyword_punctuation, list.column(i) + static_cast<int>(end),
                          static_cast<int>(mark.size()),
                          quoted(word) + " ends with " + quoted(mark) +
                              ", which is part of the keyword: an answer is found only when it "
                              "holds the " +
                              quoted(mark) + " too, so " + quoted(bare) + " matches no keyword");
  report.fix(f, list.column(i) + static_cast<int>(end), static_cast<int>(mark.size()), "", true);
}

// A keyword of two letters (`no`, `up`): found inside longer words, as `no` is in `know` and
// `not`. Numbers are keyword-number's.
void rule_keyword_two_letters(line_report& report, const keyword_list& list, size_t i) {
  const std::string& word = list.words[i].text;
  if (word.size() != 2 || !is_ascii_letter(word[0]) || !is_ascii_letter(word[1])) return;
  bool glued =
      (i > 0 && list.glued(i - 1, i)) || (i + 1 < list.words.size() && list.glued(i, i + 1));
  if (glued) return;
  // Once for a word however many cases of it the line writes.
  for (size_t k = 0; k < i; k++) {
    const std::string& before = list.words[k].text;
    if (before.size() == 2 && ascii_lower(before[0]) == ascii_lower(word[0]) &&
        ascii_lower(before[1]) == ascii_lower(word[1])) {
      return;
    }
  }
  report.add(rule_id::keyword_short, list.column(i), list.width(i),
             quoted(word) +
                 " is a keyword of two letters: it is found inside longer words of "
                 "an answer too, as `no` is in `know` and `not`");
}

void rule_keyword_short(line_report& report, const keyword_list& list, size_t i) {
  const std::string& word = list.words[i].text;
  if (word.size() == 2) return rule_keyword_two_letters(report, list, i);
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
  // One digit is left to rule_keyword_short, so a keyword does not get both findings. For `35` the
  // message names `135` and `350`.
  if (word.size() < 2 || !all_digits(word)) return;
  report.add(rule_id::keyword_number, list.column(i), list.width(i),
             quoted(word) +
                 " is a number, which is also found inside longer numbers: the answers " +
                 quoted("1" + word) + " and " + quoted(word + "0") + " match too");
}

// The keywords of a line that differ only in case, with the ways a learner may write them.
struct case_group {
  word_forms forms;
  std::vector<size_t> members;         // the keywords, in the order of the line
  std::vector<std::string> spellings;  // how they are written, each once, in that order
  bool holds(const std::string& way) const {
    return std::find(spellings.begin(), spellings.end(), way) != spellings.end();
  }
  // Without the lower-case or the capitalized form, which learners type most.
  bool lacks_common_form() const { return !holds(forms.lower) || !holds(forms.capital); }
  bool lacks_upper_form() const { return !forms.upper.empty() && !holds(forms.upper); }
  // The form to name in a message: the capitalized one, or the lower-case one.
  const std::string& example_missing() const {
    return !holds(forms.capital) ? forms.capital : !holds(forms.lower) ? forms.lower : forms.upper;
  }
};

// The keywords with letters whose cases the checker knows, grouped, in the order of their
// first keyword: a few a line, so looked up in a list.
std::vector<case_group> case_groups(const keyword_list& list) {
  std::vector<case_group> groups;
  // A keyword with a comma (or another separator, or a full stop at its end), or cut out of a
  // word by an operator, is to be written otherwise first (keyword-comma, keyword-punctuation,
  // keyword-short): the line's cases are looked at then.
  for (size_t i = 0; i < list.words.size(); i++) {
    bool glued = i + 1 < list.words.size() && list.glued(i, i + 1);
    const std::string& word = list.words[i].text;
    if (glued || separator_in(word) != '\0' || trailing_marks(word) != std::string::npos) {
      return groups;
    }
  }
  for (size_t i = 0; i < list.words.size(); i++) {
    const std::string& word = list.words[i].text;
    if (is_sigil(static_cast<unsigned char>(word[0]))) continue;
    word_forms forms = forms_of(word);
    if (!forms.known) continue;
    auto same = std::find_if(groups.begin(), groups.end(),
                             [&](const case_group& g) { return g.forms.lower == forms.lower; });
    if (same == groups.end()) {
      groups.push_back(case_group{forms, {}, {}});
      same = groups.end() - 1;
    }
    same->members.push_back(i);
    if (!same->holds(word)) same->spellings.push_back(word);
  }
  return groups;
}

std::string quoted_list(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); i++) {
    out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + quoted(items[i]);
  }
  return out;
}

// The fix that adds forms to groups: one change of the line, from behind the first group's
// last keyword to behind the last one's, the forms each group lacks put behind its keywords.
struct added_forms {
  int from = 0, to = 0;  // columns in pilot's line
  std::string text;
};
added_forms add_forms(const keyword_list& list, const std::vector<const case_group*>& groups,
                      const std::vector<std::vector<std::string>>& forms) {
  added_forms out;
  std::vector<std::pair<int, std::string>> inserts;  // behind its group's last keyword
  for (size_t g = 0; g < groups.size(); g++) {
    std::string text;
    for (const std::string& way : forms[g]) text += " " + way;
    inserts.emplace_back(list.words[groups[g]->members.back()].end, text);
  }
  std::sort(inserts.begin(), inserts.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  out.from = list.text_column + inserts.front().first;
  out.to = list.text_column + inserts.back().first;
  int at = inserts.front().first;
  for (const auto& [behind, text] : inserts) {
    out.text.append(list.text + at, static_cast<size_t>(behind - at));
    out.text += text;
    at = behind;
  }
  return out;
}

// Offers the forms as a fix, or says where they can go when the line has no room for them.
void fix_with_forms(line_report& report, finding* f, const keyword_list& list, int column,
                    const std::vector<const case_group*>& groups,
                    const std::vector<std::vector<std::string>>& forms) {
  if (f == nullptr) return;
  added_forms added = add_forms(list, groups, forms);
  if (!report.fix(f, added.from, added.to - added.from, added.text, true)) {
    report.note_here(f, column,
                     "this line has no room for more keywords: put them on an `MN:` line below "
                     "it, which looks for them when this line finds none");
    return;
  }
  std::string line = report.line().text;
  line.replace(static_cast<size_t>(added.from - 1), static_cast<size_t>(added.to - added.from),
               added.text);
  report.note_here(f, column, "did you mean " + quoted(line) + "?");
}

// Keywords without their lower-case or capitalized forms: the answers learners type most are
// missed. The fix adds every form a group lacks, the capitals too.
void rule_keyword_case(line_report& report, const keyword_list& list,
                       const std::vector<case_group>& groups) {
  std::vector<const case_group*> lacking;
  std::vector<std::vector<std::string>> forms;
  for (const case_group& g : groups) {
    if (!g.lacks_common_form()) continue;
    lacking.push_back(&g);
    std::vector<std::string> missing;
    for (const std::string& way : {g.forms.lower, g.forms.capital, g.forms.upper}) {
      if (!way.empty() && !g.holds(way) &&
          std::find(missing.begin(), missing.end(), way) == missing.end()) {
        missing.push_back(way);
      }
    }
    forms.push_back(missing);
  }
  if (lacking.empty()) return;
  const case_group& first = *lacking.front();
  size_t at = first.members.front();
  std::string message;
  if (lacking.size() == 1) {
    std::string missed = quoted(first.example_missing());
    message =
        (first.spellings.size() == 1 ? quoted(first.spellings[0]) + " is written in one case only"
                                     : quoted_list(first.spellings) + " leave out " + missed) +
        ": matching tells upper and lower case apart, so " + missed + " matches no keyword";
  } else {
    std::vector<std::string> written, missed;
    for (const case_group* g : lacking) {
      written.push_back(g->spellings[0]);
      missed.push_back(g->example_missing());
    }
    message = quoted_list(written) +
              " leave out ways of writing them: matching tells upper and lower case apart, "
              "so " +
              quoted_list(missed) + " match no keyword";
  }
  finding* f = report.add(rule_id::keyword_case, list.column(at), list.width(at), message);
  fix_with_forms(report, f, list, list.column(at), lacking, forms);
}

// Keywords in lower case and capitalized, but not in capitals: advice, off unless asked for.
void rule_keyword_upper_case(line_report& report, const keyword_list& list,
                             const std::vector<case_group>& groups) {
  if (!report.is_on(rule_id::keyword_upper_case)) return;
  std::vector<const case_group*> lacking;
  std::vector<std::vector<std::string>> forms;
  for (const case_group& g : groups) {
    if (g.lacks_common_form() || !g.lacks_upper_form()) continue;
    lacking.push_back(&g);
    forms.push_back({g.forms.upper});
  }
  if (lacking.empty()) return;
  const case_group& first = *lacking.front();
  // At the first keyword written otherwise than the first.
  size_t at = first.members.front();
  for (size_t k : first.members) {
    if (list.words[k].text != first.spellings[0]) {
      at = k;
      break;
    }
  }
  std::vector<std::string> missed;
  for (const case_group* g : lacking) missed.push_back(g->forms.upper);
  std::string message =
      lacking.size() == 1
          ? quoted_list(first.spellings) +
                " differ only in case: matching tells upper and lower "
                "case apart, so " +
                quoted(first.forms.upper) +
                (first.spellings.size() == 2 ? " matches neither" : " matches none of them")
          : "these keywords differ from others only in case: matching tells upper and lower case "
            "apart, so " +
                quoted_list(missed) + " match none of them";
  finding* f = report.add(rule_id::keyword_upper_case, list.column(at), list.width(at), message);
  fix_with_forms(report, f, list, list.column(at), lacking, forms);
}

void rule_keyword_overlap(line_report& report, const keyword_list& list) {
  // Spares the comparison of all pairs when the rule is off.
  if (!report.is_on(rule_id::keyword_overlap)) return;
  const std::vector<keyword>& words = list.words;
  for (size_t j = 0; j < words.size(); j++) {
    const std::string& longer = words[j].text;
    if (is_sigil(static_cast<unsigned char>(longer[0]))) continue;
    for (size_t i = 0; i < words.size(); i++) {
      const std::string& part = words[i].text;
      // Parts of one character are left to rule_keyword_short. Equal lengths are passed over, so a
      // keyword written twice is not reported here. The search respects case: `Yesterday` does not
      // hold `yes`.
      if (i == j || part.size() < 2 || part.size() >= longer.size() ||
          is_sigil(static_cast<unsigned char>(part[0])) || longer.find(part) == std::string::npos) {
        continue;
      }
      report.add(rule_id::keyword_overlap, list.column(j), list.width(j),
                 quoted(longer) + " holds the keyword " + quoted(part) +
                     ", which matches every answer " + quoted(longer) +
                     " matches: " + quoted(longer) + " adds nothing");
      // One finding for a longer keyword is enough, even if it holds several others.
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
    rule_keyword_punctuation(report, list, i);
    rule_keyword_short(report, list, i);
    rule_keyword_number(report, list, i);
  }
  std::vector<case_group> groups = case_groups(list);
  rule_keyword_case(report, list, groups);
  rule_keyword_upper_case(report, list, groups);
  rule_keyword_overlap(report, list);
}

}  // namespace pilot::check
