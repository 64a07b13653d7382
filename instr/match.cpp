// instr/match.cpp: the match instruction.
#include <cstring>

#include "core/dispatch.h"
#include "core/report.h"
#include "core/state.h"
#include "expr/scanner.h"
#include "instr/handlers.h"
#include "vars/symbols.h"

// Searches the last answer for each keyword of the operand in turn, as a plain case-sensitive
// substring, and stops at the first one found.
int contains_text(const char* text, const char* keyword) {
  if (keyword[0] == '\0') return 0;
  return std::strstr(text, keyword) != nullptr ? 1 : 0;
}

void do_match(char* operand) {
  cond_flag = test_condition(operand);
  if (cond_flag == 0) return;
  scan_pos = 0;
  const char* t;
  while ((t = next_token(operand)) != nullptr) {
    const char* keyword = t;
    if (t[0] == '$' || t[0] == '#') {  // the variable's text is the keyword
      const symbol* s = find_symbol(t);
      if (s == nullptr) {
        report_error(ERR_UNDEFINED_VARIABLE, 0, t);
        return;
      }
      keyword = s->text;
    }
    // Set anew for each keyword, so an operand without any token leaves the match_flag of an
    // earlier match standing.
    match_flag = contains_text(answer, keyword);
    if (match_flag == 1) return;
  }
}
