// src/check/wording.h: pieces of the checker's messages.
#ifndef PILOT_CHECK_WORDING_H
#define PILOT_CHECK_WORDING_H

#include <string>
#include <string_view>

#include "base/ascii_case.h"  // ascii_lower and ascii_upper, for the wordings

namespace pilot::check {

// A piece of the lesson between backquotes, as messages show it: a control byte other than a
// tab is written out as \xNN (src/sys/visible_text.h), so a message stays one line that
// shows on a terminal as it is.
std::string quoted(std::string_view text);

// The interpreter's message for an error number, from its error table (src/base/errors.h),
// with `argument` in its place for one, quoted as a piece of the lesson is:
// pilot_message(ERR_LABEL_NOT_FOUND, "*END") is "`Label '*END' not found in program`".
std::string pilot_message(int code, std::string_view argument = {});

// "1 line", "3 lines".
std::string counted(long count, const char* one, const char* many);

}  // namespace pilot::check

#endif  // PILOT_CHECK_WORDING_H
