// vars/interpolate.cpp: text interpolation.
#include "vars/interpolate.h"

#include "core/limits.h"
#include "core/report.h"
#include "vars/symbols.h"

namespace {

bool is_sigil(char c) { return c == '$' || c == '#'; }
bool ends_text(char c) { return c == '\0' || c == '\n' || c == '\r'; }
bool is_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

int interpolate(const char* text, std::string& expanded) {
  expanded.clear();
  const char* p = text;
  while (!ends_text(*p)) {
    if (!is_sigil(*p)) {
      const char* run = p;
      while (!ends_text(*p) && !is_sigil(*p)) p++;
      expanded.append(run, static_cast<size_t>(p - run));
      continue;
    }
    const char* name = p++;
    while (is_name_char(*p)) p++;
    static std::string reference;  // kept between calls, like every work text
    reference.assign(name, static_cast<size_t>(p - name));
    // A run longer than any name can be names no variable.
    const symbol* s = reference.size() > MAX_NAME_CHARS ? nullptr : find_symbol(reference.c_str());
    if (s == nullptr) return report_error(ERR_UNDEFINED_VARIABLE, 0, reference.c_str());
    expanded += s->text;
  }
  return 0;
}
