// src/check/text_checks.cpp: the rules of texts that pilot expands, and of M: keywords.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "base/char_class.h"
#include "base/errors.h"
#include "base/scanner.h"
#include "check/line_checks.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The key under which two variable names count as the same loosely: case and sigil dropped.
std::string loose_variable(const std::string& name) { return lower(name.substr(1)); }

bool has_letter(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

bool all_digits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

lesson_context::lesson_context(const lesson_facts& f, const flow_facts& w,
                               const std::vector<flow_finding>& wf)
    : facts(f), flow(w), flow_findings(wf), variables(f), labels(f) {
  for (const auto& [name, entry] : f.variables) {
    auto [at, added] = by_loose_name_.try_emplace(loose_variable(name), name);
    if (!added && name < at->second) at->second = name;  // the same one whatever the order
  }
}

std::string lesson_context::similar_variable(const std::string& name) const {
  if (name.size() < 2) return {};
  auto at = by_loose_name_.find(loose_variable(name));
  return at == by_loose_name_.end() ? std::string() : at->second;
}

void check_references(line_report& report, const lesson_context& ctx, const char* text,
                      int text_column) {
  for (const char* p = text; *p != '\0' && *p != '\n' && *p != '\r';) {
    if (!is_sigil(static_cast<unsigned char>(*p))) {
      p++;
      continue;
    }
    const char* name = p++;
    while (is_name_char(static_cast<unsigned char>(*p))) p++;
    std::string reference(name, static_cast<size_t>(p - name));
    int column = text_column + static_cast<int>(name - text);
    int width = static_cast<int>(reference.size());
    if (reference.size() > static_cast<size_t>(MAX_NAME_CHARS)) {
      report.add(rule_id::long_reference, column, width,
                 quoted(reference) + " is longer than " + std::to_string(MAX_NAME_CHARS) +
                     " characters, so it names no variable: pilot reports it as undefined");
      continue;
    }
    if (ctx.facts.is_created(reference)) continue;
    if (reference.size() == 1 || (reference[1] >= '0' && reference[1] <= '9')) {
      finding* f =
          report.add(rule_id::sigil_text, column, width,
                     "pilot reads " + quoted(reference) +
                         " as a variable and reports it as undefined: nothing of this line "
                         "takes effect");
      report.note_here(f, column,
                       "every `$` and `#` in a text begins a variable; write the word instead, as "
                       "in `5 dollars` or `number 1`");
      continue;
    }
    finding* f = report.add(rule_id::undefined_variable, column, width,
                            "no `C:` or `A:` of this lesson creates " + quoted(reference) +
                                ": pilot reports " +
                                pilot_message(ERR_UNDEFINED_VARIABLE, reference) + " here");
    std::string similar = ctx.similar_variable(reference);
    if (!similar.empty()) report.note_here(f, column, "did you mean " + quoted(similar) + "?");
  }
}

void check_keywords(line_report& report, const lesson_context& ctx, const char* text,
                    int text_column) {
  struct keyword {
    std::string text;
    int at, end;
  };
  std::vector<keyword> words;
  scanner s{text};
  while (const char* t = next_token(s)) words.push_back(keyword{t, s.start, s.pos});
  if (s.too_long) {
    std::string word;
    for (const char* p = text + s.start; is_word_char(static_cast<unsigned char>(*p)); p++)
      word += *p;
    finding* f =
        report.add(rule_id::name_too_long, text_column + s.start, static_cast<int>(word.size()),
                   quoted(word) + " is longer than " + std::to_string(MAX_TOKEN_CHARS) +
                       " characters: pilot ends the lesson when it comes to this keyword, "
                       "with " +
                       pilot_message(ERR_NAME_TOO_LONG, s.token));
    report.note_here(f, text_column + s.start,
                     "keep keywords shorter: a part of a long word matches it anyway");
  }
  std::unordered_map<std::string, std::vector<size_t>> by_case;  // lower case: the keywords
  for (size_t i = 0; i < words.size(); i++) {
    const keyword& k = words[i];
    int column = text_column + k.at;
    int width = k.end - k.at;
    if (is_sigil(static_cast<unsigned char>(k.text[0]))) {
      if (!ctx.facts.is_created(k.text)) {
        finding* f = report.add(
            rule_id::undefined_variable, column, width,
            "no `C:` or `A:` of this lesson creates " + quoted(k.text) + ": pilot reports " +
                pilot_message(ERR_UNDEFINED_VARIABLE, k.text) + " here and stops matching");
        std::string similar = ctx.similar_variable(k.text);
        if (!similar.empty()) report.note_here(f, column, "did you mean " + quoted(similar) + "?");
      } else if (k.text[0] == '#') {
        report.add(rule_id::keyword_number, column, width,
                   quoted(k.text) +
                       " holds a number, which is also found inside longer numbers: "
                       "when it holds 35, the answers `135` and `350` match too");
      }
      continue;
    }
    if (k.text.find(',') != std::string::npos) {
      std::string separated = k.text;
      std::replace(separated.begin(), separated.end(), ',', ' ');
      finding* f =
          report.add(rule_id::keyword_comma, column, width,
                     quoted(k.text) + " is one keyword: blanks separate keywords, commas do not");
      report.fix(f, column, width, separated);
      report.note_here(f, column, "did you mean " + quoted("M: " + separated) + "?");
    }
    if (k.text.size() == 1) {
      bool glued_before = i > 0 && words[i - 1].end == k.at;
      bool glued_after = i + 1 < words.size() && words[i + 1].at == k.end;
      if (glued_before || glued_after) {
        size_t from = i, to = i;
        while (from > 0 && words[from - 1].end == words[from].at) from--;
        while (to + 1 < words.size() && words[to + 1].at == words[to].end) to++;
        std::string whole(text + words[from].at,
                          static_cast<size_t>(words[to].end - words[from].at));
        report.add(rule_id::keyword_short, column, width,
                   quoted(whole) + " is cut into keywords at " + quoted(k.text) +
                       ", which alone "
                       "matches any answer with a " +
                       quoted(k.text) + " in it");
      } else if (k.text[0] >= '0' && k.text[0] <= '9') {
        report.add(rule_id::keyword_short, column, width,
                   quoted(k.text) +
                       " is a keyword of one digit: it matches any answer that holds it, "
                       "such as " +
                       quoted("1" + k.text) + " or " + quoted(k.text + "0"));
      } else {
        report.add(rule_id::keyword_short, column, width,
                   quoted(k.text) +
                       " is a keyword of one character: it matches any answer with a " +
                       quoted(k.text) + " anywhere in it");
      }
    } else if (all_digits(k.text)) {
      report.add(rule_id::keyword_number, column, width,
                 quoted(k.text) +
                     " is a number, which is also found inside longer numbers: the "
                     "answers " +
                     quoted("1" + k.text) + " and " + quoted(k.text + "0") + " match too");
    }
    if (has_letter(k.text)) by_case[lower(k.text)].push_back(i);
  }
  // One keyword in two cases only: the third way of writing it is missed.
  for (size_t i = 0; i < words.size(); i++) {
    auto group = by_case.find(lower(words[i].text));
    if (group == by_case.end() || group->second.front() != i) continue;
    std::vector<std::string> spellings;
    for (size_t k : group->second) {
      if (std::find(spellings.begin(), spellings.end(), words[k].text) == spellings.end()) {
        spellings.push_back(words[k].text);
      }
    }
    if (spellings.size() != 2) continue;
    std::string low = lower(spellings[0]), capital = low, high = upper(low);
    size_t first_letter = capital.find_first_not_of("0123456789_.,:;'\"!?");
    if (first_letter != std::string::npos)
      capital[first_letter] = upper(capital.substr(first_letter, 1))[0];
    std::string missed;
    for (const std::string& way : {low, capital, high}) {
      if (std::find(spellings.begin(), spellings.end(), way) == spellings.end()) {
        missed = way;
        break;
      }
    }
    if (missed.empty()) continue;
    for (size_t k : group->second) {
      if (words[k].text == spellings[1]) {
        report.add(rule_id::keyword_case, text_column + words[k].at, words[k].end - words[k].at,
                   quoted(spellings[0]) + " and " + quoted(spellings[1]) +
                       " differ only in case: "
                       "matching tells upper and lower case apart, so " +
                       quoted(missed) + " matches neither");
        break;
      }
    }
  }
  if (!report.is_on(rule_id::keyword_overlap)) return;
  for (size_t j = 0; j < words.size(); j++) {
    const std::string& longer = words[j].text;
    if (is_sigil(static_cast<unsigned char>(longer[0]))) continue;
    for (size_t i = 0; i < words.size(); i++) {
      const std::string& part = words[i].text;
      if (i == j || part.size() < 2 || part.size() >= longer.size() ||
          is_sigil(static_cast<unsigned char>(part[0])) || longer.find(part) == std::string::npos) {
        continue;
      }
      report.add(rule_id::keyword_overlap, text_column + words[j].at, words[j].end - words[j].at,
                 quoted(longer) + " holds the keyword " + quoted(part) +
                     ", which matches every answer " + quoted(longer) +
                     " matches: " + quoted(longer) + " adds nothing");
      break;
    }
  }
}

}  // namespace pilot::check
