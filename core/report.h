// core/report.h: the error table and its one printer.
#ifndef PILOT_CORE_REPORT_H
#define PILOT_CORE_REPORT_H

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

// Prints "** Error: <message> on line <n>" or, when is_fatal, "** FATAL Error: <message>",
// with the argument (or "(null)" when there is none) in the message's one place for it.
// The argument is printed as data. Changes no state; returns 1.
int report_error(int code, int is_fatal, const char* argument);

// Reports a fatal error and ends the run as failed. Never returns.
[[noreturn]] void fatal_error(int code, const char* argument);

#endif  // PILOT_CORE_REPORT_H
