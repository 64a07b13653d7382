// core/dispatch.cpp: the dispatch of a line by its instruction character.
#include "core/dispatch.h"

#include <cstring>

#include "core/limits.h"
#include "core/report.h"
#include "core/state.h"
#include "expr/relation.h"
#include "flow/jumps.h"
#include "flow/labels.h"
#include "instr/handlers.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A continuation line is typed exactly when the last condition held: the flag letter in
// front makes the line's own colon the conditioner's colon.
void do_continuation(const char* line) {
  char text[MAX_LINE_CHARS + 2];  // the flag letter and a whole line
  text[0] = cond_flag == match_flag ? 'Y' : 'N';
  size_t length = strnlen(line, MAX_LINE_CHARS);
  std::memcpy(text + 1, line, length);
  text[length + 1] = '\0';
  do_type(text);
}

}  // namespace

bool strip_condition(char* operand) {
  char* colon = std::strchr(operand, ':');
  if (colon == nullptr) {
    report_error(ERR_BAD_INSTRUCTION, 0, operand);
    return false;
  }
  std::memmove(operand, colon + 1, std::strlen(colon + 1) + 1);
  return true;
}

int test_condition(char* operand) {
  // The conditioner is read from the operand as it came, the colon and its text included.
  char condition[MAX_LINE_CHARS + 2];  // the longest operand: a flagged continuation line
  size_t length = strnlen(operand, sizeof condition - 1);
  std::memcpy(condition, operand, length);
  condition[length] = '\0';
  if (!strip_condition(operand)) return 1;
  switch (condition[0]) {
    case '(': return eval_relation(condition);
    case 'Y': return match_flag;
    case 'N': return match_flag == 0 ? 1 : 0;
    default: return 1;
  }
}

void execute_line(char* line) {
  char* start = line;
  while (is_blank(*start)) start++;
  char letter = *start;
  char* operand = letter == '\0' ? start : start + 1;
  expr_errors = 0;
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  switch (letter) {
    case 'T': do_type(operand); break;
    case 'A': do_accept(operand); break;
    case 'M': do_match(operand); break;
    case 'C': do_compute(operand); break;
    case 'J': do_jump(operand); break;
    case 'U': do_use(operand); break;
    case 'E': do_end(operand); break;
    case 'R': break;
    case '*': note_label(line, line_number); break;
    case ':': do_continuation(line); break;
    default: report_error(ERR_UNKNOWN_STATEMENT, 0, line);
  }
}
