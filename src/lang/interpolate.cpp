// src/lang/interpolate.cpp: text interpolation.
#include "lang/interpolate.h"

#include <string_view>

#include "base/char_class.h"
#include "base/limits.h"
#include "state/report.h"

namespace {

bool ends_text(char c) { return c == '\0' || c == '\n' || c == '\r'; }

// Where plain text stops: at a sigil or at the end of the text; one look-up a byte.
struct plain_stops {
  bool stops[256] = {};
  plain_stops() {
    for (int c = 0; c < 256; c++) {
      stops[c] = ends_text(static_cast<char>(c)) || is_sigil(static_cast<unsigned char>(c));
    }
  }
};
const plain_stops PLAIN_STOPS;

bool stops_plain(unsigned char c) { return PLAIN_STOPS.stops[c]; }

}  // namespace

bool interpolate(run_state& run, const char* text, std::string& expanded) {
  expanded.clear();
  const char* p = text;
  while (!ends_text(*p)) {
    if (!is_sigil(static_cast<unsigned char>(*p))) {
      const char* plain = p;
      while (!stops_plain(static_cast<unsigned char>(*p))) p++;
      expanded.append(plain, static_cast<size_t>(p - plain));
      continue;
    }
    const char* name = p++;
    while (is_name_char(static_cast<unsigned char>(*p))) p++;
    std::string_view reference(name, static_cast<size_t>(p - name));
    // A run longer than any name can be names no variable.
    const symbol* v = reference.size() > MAX_NAME_CHARS ? nullptr : run.symbols.find(reference);
    if (v == nullptr) return report_error(run, ERR_UNDEFINED_VARIABLE, std::string(reference).c_str());
    expanded += v->text;
  }
  return true;
}
