// src/assist/hover.h: what the cursor stands on, explained: a label (its line, whether it is a
// routine, how many lines call it or jump to it), a variable (its kind, the lines that create
// it), an instruction's letter or its conditioner (the guide's line), a finding (the guide's
// explanation of its rule).
#ifndef PILOT_ASSIST_HOVER_H
#define PILOT_ASSIST_HOVER_H

#include <string>

#include "assist/lesson.h"

namespace pilot::assist {

// How a text is written for the editor: plain, or in Markdown (bold names, examples in code
// blocks). Both quote the lesson's text between backquotes, as pilot-check does.
enum class text_format { plain, markdown };

struct hover {
  bool found = false;  // false: nothing to say here
  std::string text;    // parts apart by a blank line (and a rule, in Markdown)
};

hover hover_at(const lesson& l, text_position position, position_encoding encoding,
               text_format format);

}  // namespace pilot::assist

#endif  // PILOT_ASSIST_HOVER_H
