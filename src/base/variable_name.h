// src/base/variable_name.h: a variable's name as a lesson writes it, for the tools' options and
// the record lines that name the variable a score or a learner's name is taken from.
#ifndef PILOT_BASE_VARIABLE_NAME_H
#define PILOT_BASE_VARIABLE_NAME_H

#include <string_view>

#include "base/char_class.h"
#include "base/limits.h"

namespace pilot {

// `sigil` ('#' or '$'), then letters, digits and _, MAX_NAME_CHARS in all at most.
inline bool is_variable_name(std::string_view name, char sigil) {
  if (name.size() < 2 || name.size() > static_cast<size_t>(MAX_NAME_CHARS) || name[0] != sigil) {
    return false;
  }
  for (char c : name.substr(1)) {
    if (!is_name_char(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace pilot

#endif  // PILOT_BASE_VARIABLE_NAME_H
