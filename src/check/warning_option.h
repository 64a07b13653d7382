// src/check/warning_option.h: the rules a tool is asked to turn on or off, in the words of
// pilot-check's -W option, for every tool that takes them (pilot-check, pilot-lsp's settings).
#ifndef PILOT_CHECK_WARNING_OPTION_H
#define PILOT_CHECK_WARNING_OPTION_H

#include <string>
#include <string_view>

#include "check/rules.h"

namespace pilot::check {

// Applies one value of -W: "RULE" turns a warning or note on, "no-RULE" off, "all" and
// "no-all" every one of them. False, with `error` saying why, for a name that is no rule's or
// an error's, which cannot be turned off.
bool apply_warning_option(rule_set& rules, std::string_view value, std::string& error);

}  // namespace pilot::check

#endif  // PILOT_CHECK_WARNING_OPTION_H
