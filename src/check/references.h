// src/check/references.h: the variable references of a text that pilot expands, as the
// interpreter's interpolation finds them (src/lang/interpolate.cpp): a sigil and the letters,
// digits and "_" after it, up to a line feed, carriage return or the end.
#ifndef PILOT_CHECK_REFERENCES_H
#define PILOT_CHECK_REFERENCES_H

#include <cstring>
#include <string_view>

#include "base/char_class.h"

namespace pilot::check {

// Calls `visit(name, at)` for each reference: its name, sigil included, and where it begins.
template <class Visit>
void each_reference(const char* text, Visit visit) {
  for (const char* p = text + std::strcspn(text, "$#\n\r"); *p == '$' || *p == '#';
       p += std::strcspn(p, "$#\n\r")) {
    const char* name = p++;
    while (is_name_char(static_cast<unsigned char>(*p))) p++;
    visit(std::string_view(name, static_cast<size_t>(p - name)), name);
  }
}

}  // namespace pilot::check

#endif  // PILOT_CHECK_REFERENCES_H
