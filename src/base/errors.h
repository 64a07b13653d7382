// src/base/errors.h: the error numbers and their messages.
//
// A message has at most one place for an argument, written "%s"; report_error (in
// src/state/report.h) prints it.
#ifndef PILOT_BASE_ERRORS_H
#define PILOT_BASE_ERRORS_H

namespace pilot {

// Error numbers, in the order of their messages.
enum error_code {
  ERR_GENERIC,
  ERR_UNKNOWN_STATEMENT,
  ERR_BAD_IDENTIFIER,
  ERR_BAD_INSTRUCTION,
  ERR_DUPLICATE_LABEL,
  ERR_UNKNOWN_LABEL,
  ERR_LABEL_NOT_FOUND,
  ERR_EOF_IN_SEARCH,
  ERR_NESTING,
  ERR_NO_MEMORY,
  ERR_NAME_TOO_LONG,
  ERR_UNDEFINED_VARIABLE,
  ERR_BAD_NUMBER,
  ERR_PARENTHESIS,
  ERR_BAD_EXPRESSION,
  ERR_DIVIDE_BY_ZERO,
  ERR_BAD_LHS,
  ERR_MISSING_EQUALS,
  ERR_STRING_IN_NUMERIC,
  ERR_BAD_RELATION,
  ERR_BAD_RELOP,
  ERR_COUNT
};

// The message of an error number; that of ERR_GENERIC for a number out of range.
const char* error_message(int code);

}  // namespace pilot

#endif  // PILOT_BASE_ERRORS_H
