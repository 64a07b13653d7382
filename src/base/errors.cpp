// src/base/errors.cpp: the table of messages.
#include "base/errors.h"

namespace pilot {

namespace {

const char* const error_text[] = {
    /* ERR_GENERIC */ "Unknown generic error",
    /* ERR_UNKNOWN_STATEMENT */ "Unknown statement",
    /* ERR_BAD_IDENTIFIER */ "Bad identifier: '%s'",
    /* ERR_BAD_INSTRUCTION */ "Badly formed instruction",
    /* ERR_DUPLICATE_LABEL */ "Duplicate label '%s'",
    /* ERR_UNKNOWN_LABEL */ "Unknown label '%s'",
    /* ERR_LABEL_NOT_FOUND */ "Label '%s' not found in program",
    /* ERR_EOF_IN_SEARCH */ "End of File during search for label '%s'",
    /* ERR_NESTING */ "Routine calls nested too deeply",
    /* ERR_NO_MEMORY */ "Out of memory!",
    /* ERR_NAME_TOO_LONG */ "Name '%s' too long",
    /* ERR_UNDEFINED_VARIABLE */ "Undefined variable: '%s'",
    /* ERR_BAD_NUMBER */ "Invalid format for numerical input!",
    /* ERR_PARENTHESIS */ "Badly formed expression: parenthesis",
    /* ERR_BAD_EXPRESSION */ "Badly formed expression",
    /* ERR_DIVIDE_BY_ZERO */ "Attempt to divide by zero!",
    /* ERR_BAD_LHS */ "Bad left-hand-side of expression",
    /* ERR_MISSING_EQUALS */ "Missing or misplaced '=' in expression",
    /* ERR_STRING_IN_NUMERIC */ "String variable in numerical expression",
    /* ERR_BAD_RELATION */ "Bad relational expression",
    /* ERR_BAD_RELOP */ "Bad relational operator: '%s'",
};
static_assert(sizeof error_text / sizeof *error_text == ERR_COUNT, "one text per code");

}  // namespace

const char* error_message(int code) {
  if (code < 0 || code >= ERR_COUNT) code = ERR_GENERIC;
  return error_text[code];
}

}  // namespace pilot
