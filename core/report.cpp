// core/report.cpp: error reports, ordinary (with the current line) and fatal.
#include "core/report.h"

#include <cstring>

#include "core/driver.h"
#include "core/output.h"
#include "core/state.h"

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

// The message with the argument in its place. Nothing here allocates, so a report can
// still be printed when memory has run out.
void out_message(const char* message, const char* argument) {
  const char* place = std::strstr(message, "%s");
  if (place == nullptr) {
    out_text(message);
    return;
  }
  out_bytes(message, static_cast<size_t>(place - message));
  out_text(argument != nullptr ? argument : "(null)");
  out_text(place + 2);
}

}  // namespace

int report_error(int code, int is_fatal, const char* argument) {
  if (code < 0 || code >= ERR_COUNT) code = ERR_GENERIC;
  if (is_fatal) {
    out_text("** FATAL Error: ");
    out_message(error_text[code], argument);
  } else {
    out_text("** Error: ");
    out_message(error_text[code], argument);
    out_text(" on line ");
    out_number(line_number);
  }
  out_char('\n');
  return 1;
}

void fatal_error(int code, const char* argument) {
  report_error(code, 1, argument);
  end_run(RUN_FAILED);
}
