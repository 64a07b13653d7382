// src/instr/match.cpp: the match instruction.
#include <cstring>

#include "base/scanner.h"
#include "instr/handlers.h"
#include "lang/tokens.h"
#include "state/report.h"

int contains_text(const char* text, const char* keyword) {
  if (keyword[0] == '\0') return 0;
  return std::strstr(text, keyword) != nullptr ? 1 : 0;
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
      keyword = v->text;
    }
    run.match_flag = contains_text(run.answer, keyword);
    if (run.match_flag == 1) return;
  }
}
