// src/base/ascii_case.h: upper and lower case of ASCII letters, the only case the language and
// the tools know: every other byte, a letter of another script included, stays as it is.
#ifndef PILOT_BASE_ASCII_CASE_H
#define PILOT_BASE_ASCII_CASE_H

#include <cstddef>
#include <string>
#include <string_view>

namespace pilot {

constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}
inline std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

// The two texts are the same but for the case of their ASCII letters.
constexpr bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace pilot

#endif  // PILOT_BASE_ASCII_CASE_H
