// src/base/statement.h: what a line of the program is, as the dispatcher takes it.
//
// The one definition of a line's parts, shared by the interpreter (src/run/dispatch.cpp,
// src/lang/condition.cpp, src/flow/jumps.cpp) and the checker (src/check/): the instruction
// character, the operand behind it, the conditioner and the instruction's text.
#ifndef PILOT_BASE_STATEMENT_H
#define PILOT_BASE_STATEMENT_H

#include <cstring>

#include "base/ascii_case.h"
#include "base/char_class.h"

namespace pilot {

// What a line is, by its first character other than blanks and tabs.
enum class statement_kind {
  empty,         // nothing at all; the driver runs no such line
  instruction,   // T, A, M, C, J, U or E, in either case
  remark,        // R, in either case
  label,         // "*": the whole line is the label's name
  continuation,  // ":": typed when the last condition held
  unknown,       // anything else, a line of blanks and tabs included
};

// The conditioner that test_condition evaluates: the operand's first character, when the
// operand holds a colon. Without a colon nothing is evaluated.
enum class conditioner_kind { none, yes, no, relation };

// The parts of an operand, everything behind the instruction character.
struct operand_parts {
  const char* text = nullptr;  // after the operand's first colon; the operand when it has none
  bool has_colon = false;
  conditioner_kind conditioner = conditioner_kind::none;
};

struct statement {
  statement_kind kind = statement_kind::empty;
  const char* start = nullptr;    // the first character that is not a blank or a tab
  char letter = '\0';             // that character, a to z taken as upper case
  const char* operand = nullptr;  // right behind it (at the end for a line of blanks)
  operand_parts parts;            // cut for instructions only
};

// Cuts an operand: finds its first colon and its conditioner.
inline operand_parts cut_operand(const char* operand) {
  operand_parts parts;
  // Most instructions have their colon right behind the letter.
  const char* colon = operand[0] == ':' ? operand : std::strchr(operand, ':');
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

// The letters that begin a statement, in either case: the one list of them. The instruction
// table (run/instructions.h) holds a row for each instruction in this order, the guide's table
// of instructions (docs/language.md) a line for each, the editors' completion offers them,
// and the editor grammars are held to them by editors/test/letters.test.mjs.
struct statement_letter {
  char letter;  // upper case
  statement_kind kind;
  const char* name;  // what it does, as the grammars name their rules: "type"
};
constexpr statement_letter STATEMENT_LETTERS[] = {
    {'T', statement_kind::instruction, "type"},  {'A', statement_kind::instruction, "accept"},
    {'M', statement_kind::instruction, "match"}, {'C', statement_kind::instruction, "compute"},
    {'J', statement_kind::instruction, "jump"},  {'U', statement_kind::instruction, "use"},
    {'E', statement_kind::instruction, "end"},   {'R', statement_kind::remark, "remark"},
};

// The kind of statement each first byte makes, from the list above.
struct statement_kinds {
  statement_kind of[256] = {};
  constexpr statement_kinds() {
    for (statement_kind& kind : of) kind = statement_kind::unknown;
    for (const statement_letter& l : STATEMENT_LETTERS) {
      of[static_cast<unsigned char>(l.letter)] = l.kind;
      of[static_cast<unsigned char>(ascii_lower(l.letter))] = l.kind;
    }
    of[static_cast<unsigned char>('*')] = statement_kind::label;
    of[static_cast<unsigned char>(':')] = statement_kind::continuation;
  }
};
inline constexpr statement_kinds STATEMENT_KINDS;

// Reads a line (its text, without the line feed) as the dispatcher does. Both are defined
// here, so the dispatcher, which runs them for every line, has them inlined.
inline statement read_statement(const char* line) {
  statement st;
  const char* start = line;
  while (is_blank(static_cast<unsigned char>(*start))) start++;
  st.start = start;
  char letter = *start;
  st.operand = letter == '\0' ? start : start + 1;
  letter = ascii_upper(letter);
  st.letter = letter;
  st.kind = STATEMENT_KINDS.of[static_cast<unsigned char>(letter)];
  if (st.kind == statement_kind::instruction) {
    st.parts = cut_operand(st.operand);
  } else if (letter == '\0') {
    st.kind = line[0] == '\0' ? statement_kind::empty : statement_kind::unknown;
  }
  return st;
}

// The label a J: or U: names: its text (after the colon) less the first character, normally a
// blank; empty when the text is empty. "J: *LOOP" names "*LOOP", "J:*LOOP" names "LOOP".
inline const char* jump_label_name(const char* text) { return text[0] == '\0' ? text : text + 1; }

}  // namespace pilot

#endif  // PILOT_BASE_STATEMENT_H
