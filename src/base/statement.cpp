// src/base/statement.cpp: cutting a line into its instruction, operand and conditioner.
#include "base/statement.h"

#include <cstring>

#include "base/char_class.h"

// A line is cut in two steps: read_statement skips the blanks and lets the first other character,
// taken as upper case, decide the kind; for instructions it passes the rest to cut_operand. The
// results are pointers into the caller's line, so that line must outlive them.
operand_parts cut_operand(const char* operand) {
  operand_parts parts;
  const char* colon = std::strchr(operand, ':');
  if (colon == nullptr) {
    parts.text = operand;
    return parts;
  }
  parts.text = colon + 1;
  parts.has_colon = true;
  switch (operand[0]) {
    case '(': parts.conditioner = conditioner_kind::relation; break;
    case 'Y': parts.conditioner = conditioner_kind::yes; break;
    case 'N': parts.conditioner = conditioner_kind::no; break;
    default: break;
  }
  return parts;
}

statement read_statement(const char* line) {
  statement st;
  const char* start = line;
  while (is_blank(static_cast<unsigned char>(*start))) start++;
  st.start = start;
  char letter = *start;
  // At the terminating NUL the operand stays put; one step further would leave the text.
  st.operand = letter == '\0' ? start : start + 1;
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  st.letter = letter;
  switch (letter) {
    case 'T':
    case 'A':
    case 'M':
    case 'C':
    case 'J':
    case 'U':
    case 'E':
      st.kind = statement_kind::instruction;
      st.parts = cut_operand(st.operand);
      break;
    case 'R': st.kind = statement_kind::remark; break;
    case '*': st.kind = statement_kind::label; break;
    case ':': st.kind = statement_kind::continuation; break;
    // Tests line[0] because the letter is NUL both for "" and for a line of blanks, and only the
    // first is empty.
    default: st.kind = line[0] == '\0' ? statement_kind::empty : statement_kind::unknown;
  }
  return st;
}
