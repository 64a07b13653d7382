// src/assist/diagnostics.h: the checker's findings as an editor marks them: placed as it
// counts, graded, with the notes as places of their own and in the message, for editors
// that show no related places.
#ifndef PILOT_ASSIST_DIAGNOSTICS_H
#define PILOT_ASSIST_DIAGNOSTICS_H

#include <cstddef>
#include <string>
#include <vector>

#include "assist/lesson.h"
#include "check/rules.h"

namespace pilot::assist {

struct diagnostic_note {
  text_range range;  // a point: the note's place
  std::string message;
};

struct diagnostic {
  text_range range;
  check::severity level = check::severity::error;
  std::string code;  // the rule's name ("label-not-found"); empty for a lesson not checked
  // The finding's message, each note on a line of its own behind it: "did you mean
  // `*RÉSULTAT`?" is the text a teacher most needs, and many editors show only this.
  std::string message;
  std::string finding_message;  // the finding's message alone, for editors that show the notes
  std::vector<diagnostic_note> notes;
  bool unnecessary = false;  // lines that never run, which editors fade as dead code
  bool has_fix = false;      // code_actions (code_actions.h) offers it
  int finding = -1;          // its index in the lesson's findings; -1 for a lesson not checked
};

// The lesson's diagnostics, in order of the findings; a lesson the checker refuses gets one at
// its start that says why.
std::vector<diagnostic> diagnostics_of(const lesson& l, position_encoding encoding);
// The diagnostic of one of the lesson's findings.
diagnostic diagnostic_of(const lesson& l, size_t finding, position_encoding encoding);

}  // namespace pilot::assist

#endif  // PILOT_ASSIST_DIAGNOSTICS_H
