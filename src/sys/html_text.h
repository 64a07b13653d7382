// src/sys/html_text.h: text put into HTML, SVG or XML, the one way every page of pilot does it.
#ifndef PILOT_SYS_HTML_TEXT_H
#define PILOT_SYS_HTML_TEXT_H

#include <string>
#include <string_view>

namespace pilot {

// `text` with & < > " ' written as entities, so that it reads as text in an element or in an
// attribute's quotes; every other byte is kept.
std::string html_escape(std::string_view text);

// Appends the entity for `c` when it has one, else `c` itself.
void append_html_char(std::string& out, char c);

}  // namespace pilot

#endif  // PILOT_SYS_HTML_TEXT_H
