// src/lsp/document.cpp: a lesson's name from its URI.
#include "lsp/document.h"

#include <string_view>

#include "base/char_class.h"

namespace pilot::lsp {

std::string document::file_name_of(const std::string& uri) {
  std::string_view name = uri;
  size_t slash = name.find_last_of('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::string out;
  // Percent escapes of the URI, such as %20 for a blank, as the file's own characters.
  for (size_t i = 0; i < name.size(); i++) {
    if (name[i] == '%' && i + 2 < name.size() && hex_digit_value(name[i + 1]) >= 0 &&
        hex_digit_value(name[i + 2]) >= 0) {
      out += static_cast<char>(hex_digit_value(name[i + 1]) * 16 + hex_digit_value(name[i + 2]));
      i += 2;
    } else {
      out += name[i];
    }
  }
  return out.empty() ? std::string("lesson") : out;
}

}  // namespace pilot::lsp
