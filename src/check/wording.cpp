// src/check/wording.cpp: quoting and counting in messages.
#include "check/wording.h"

#include "base/errors.h"
#include "sys/visible_text.h"

namespace pilot::check {

std::string quoted(std::string_view text) {
  std::string out = "`";
  append_visible(out, text);
  out += '`';
  return out;
}

// Only the first %s is filled, and before the quoting, so control bytes in `argument` are written
// out as well. A message without %s leaves `argument` unused.
std::string pilot_message(int code, std::string_view argument) {
  std::string_view message = error_message(code);
  size_t place = message.find("%s");
  if (place == std::string_view::npos) return quoted(message);
  std::string filled(message.substr(0, place));
  filled += argument;
  filled += message.substr(place + 2);
  return quoted(filled);
}

// Any count but 1 takes `many`: 0 with "line" and "lines" gives "0 lines".
std::string counted(long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace pilot::check
