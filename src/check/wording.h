// src/check/wording.h: pieces of the checker's messages.
#ifndef PILOT_CHECK_WORDING_H
#define PILOT_CHECK_WORDING_H

#include <string>
#include <string_view>

namespace pilot::check {

// A piece of the lesson between backquotes, as messages show it: a control character other
// than a tab shows as "?", so a message stays one line that a terminal prints as it is.
std::string quoted(std::string_view text);

// "1 line", "3 lines".
std::string counted(long count, const char* one, const char* many);

}  // namespace pilot::check

#endif  // PILOT_CHECK_WORDING_H
