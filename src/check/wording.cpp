// src/check/wording.cpp: quoting and counting in messages.
#include "check/wording.h"

namespace pilot::check {

std::string quoted(std::string_view text) {
  std::string out = "`";
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    out += (byte < 0x20 && byte != '\t') || byte == 0x7F ? '?' : c;
  }
  out += '`';
  return out;
}

std::string counted(long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace pilot::check
