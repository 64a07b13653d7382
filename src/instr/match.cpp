// src/instr/match.cpp: the match instruction.
#include <cstring>
#include <vector>

#include "base/scanner.h"
#include "instr/handlers.h"
#include "lang/tokens.h"
#include "state/report.h"

namespace pilot {

namespace {

// Keywords up to this long get their table on the stack: a variable's text, or a token.
constexpr size_t SHORT_KEYWORD_CHARS = 255;

// Knuth, Morris and Pratt: every byte of the text is looked at a bounded number of times,
// so a keyword that nearly matches everywhere costs no more than one that never does. The
// library's searches cost more here: string_view::find tries every start, and a Boyer-Moore
// searcher is built for each keyword (bench/README.md has the figures).
bool find_linear(const char* text, size_t text_length, const char* keyword, size_t length,
                 size_t* fallback) {
  fallback[0] = 0;  // how much of the keyword still matches after a mismatch behind i
  for (size_t i = 1, k = 0; i < length; i++) {
    while (k > 0 && keyword[i] != keyword[k]) k = fallback[k - 1];
    if (keyword[i] == keyword[k]) k++;
    fallback[i] = k;
  }
  for (size_t i = 0, k = 0; i < text_length; i++) {
    while (k > 0 && text[i] != keyword[k]) k = fallback[k - 1];
    if (text[i] == keyword[k] && ++k == length) return true;
  }
  return false;
}

}  // namespace

int contains_text(const char* text, const char* keyword) {
  if (keyword[0] == '\0') return 0;
  if (keyword[1] == '\0') return std::strchr(text, keyword[0]) != nullptr ? 1 : 0;
  size_t length = std::strlen(keyword);
  size_t text_length = std::strlen(text);
  if (length > text_length) return 0;
  if (length <= SHORT_KEYWORD_CHARS) {
    size_t fallback[SHORT_KEYWORD_CHARS];
    return find_linear(text, text_length, keyword, length, fallback) ? 1 : 0;
  }
  std::vector<size_t> fallback(length);
  return find_linear(text, text_length, keyword, length, fallback.data()) ? 1 : 0;
}

void do_match(run_state& run, const char* text) {
  scanner s{text};
  while (const char* t = take_token(run, s)) {
    const char* keyword = t;
    if (t[0] == '$' || t[0] == '#') {  // the variable's text is the keyword
      const symbol* v = run.symbols.find(t);
      if (v == nullptr) {
        report_error(run, ERR_UNDEFINED_VARIABLE, t);
        return;
      }
      keyword = v->text();
    }
    run.match_flag = contains_text(run.answer, keyword);
    if (run.match_flag == 1) break;
  }
  if (run.observer != nullptr && !run.stopped()) {
    run.observer->match_done(run.program.line_number, run.match_flag == 1);
  }
}

}  // namespace pilot
