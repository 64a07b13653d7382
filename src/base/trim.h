// src/base/trim.h: a text without the blanks around it, blanks as the language has them (the
// space and the tab, base/char_class.h).
#ifndef PILOT_BASE_TRIM_H
#define PILOT_BASE_TRIM_H

#include <string_view>

#include "base/char_class.h"

namespace pilot {

constexpr std::string_view trim_leading_blanks(std::string_view text) {
  while (!text.empty() && is_blank(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  return text;
}
constexpr std::string_view trim_trailing_blanks(std::string_view text) {
  while (!text.empty() && is_blank(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}
constexpr std::string_view trim_blanks(std::string_view text) {
  return trim_trailing_blanks(trim_leading_blanks(text));
}

}  // namespace pilot

#endif  // PILOT_BASE_TRIM_H
