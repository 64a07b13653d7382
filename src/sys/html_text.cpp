// src/sys/html_text.cpp: the five characters markup reads as its own, as entities.
#include "sys/html_text.h"

namespace pilot {

void append_html_char(std::string& out, char c) {
  switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&#39;"; break;
    default: out += c;
  }
}

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) append_html_char(out, c);
  return out;
}

}  // namespace pilot
