// src/lang/interpolate.h: replaces variable references in a text by the variables' texts.
#ifndef PILOT_LANG_INTERPOLATE_H
#define PILOT_LANG_INTERPOLATE_H

#include <string>

#include "state/run_state.h"

namespace pilot {

// A reference is "$" or "#" and the longest run of letters, digits and "_" behind it. The
// text ends at its first line feed or carriage return. True with the whole expansion in
// `expanded`; false after reporting error 11 for a reference to no variable, `expanded` then
// being of no use.
bool interpolate(run_state& run, const char* text, std::string& expanded);

// Prints the expansion of the text and a line feed, as one print, written straight into the
// output: every reference is found before anything is printed, so after error 11 nothing is.
// False after that report.
bool print_expanded_line(run_state& run, const char* text);
// As print_expanded_line, for a text whose terminator is known to lie at `end`.
bool print_expanded_line(run_state& run, const char* text, const char* end);

}  // namespace pilot

#endif  // PILOT_LANG_INTERPOLATE_H
