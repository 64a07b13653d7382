// src/assist/diagnostics.cpp: findings placed, graded and explained.
#include "assist/diagnostics.h"

#include "assist/places.h"

namespace pilot::assist {

// `index` must be below the number of findings, as it isn't checked here.
diagnostic diagnostic_of(const lesson& l, size_t index, position_encoding encoding) {
  const check::finding& f = l.checked().findings[index];
  diagnostic d;
  d.range = place_range(l, f.line, f.column, f.end_column, encoding);
  d.level = f.level;
  d.code = check::rule_of(f.rule).name;
  d.finding_message = f.message;
  d.message = f.message;
  for (const check::finding_note& note : f.notes) {
    // The same column serves as start and end, which makes the range a point.
    d.notes.push_back(diagnostic_note{place_range(l, note.line, note.column, note.column, encoding),
                                      note.message});
    d.message += "\n" + note.message;
  }
  d.unnecessary = f.rule == check::rule_id::unreachable;
  d.has_fix = f.has_fix;
  d.finding = static_cast<int>(index);
  return d;
}

std::vector<diagnostic> diagnostics_of(const lesson& l, position_encoding encoding) {
  const check::check_result& result = l.checked();
  std::vector<diagnostic> list;
  list.reserve(result.findings.size() + 1);
  // A refused lesson's entry keeps the defaults for the rest: level error, no code, and finding
  // -1.
  if (!result.problem.empty()) {
    diagnostic d;
    d.message = l.name() + ": " + result.problem;
    d.finding_message = d.message;
    list.push_back(std::move(d));
  }
  // An entry for a refused lesson shifts those behind it by one, so `finding`, not the place in
  // this list, leads back to the finding.
  for (size_t i = 0; i < result.findings.size(); i++) list.push_back(diagnostic_of(l, i, encoding));
  return list;
}

}  // namespace pilot::assist
