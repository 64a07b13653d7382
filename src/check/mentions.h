// src/check/mentions.h: every place a lesson names a label or a variable, for the tools that
// move around a lesson (go to a definition, list the uses, rename).
//
// A third reading of the lesson, by the checker's own reader (src/check/line_splitter.h) and
// base's statement cut and scanner: a label is named by a label line and by the J: and U:
// lines that jump to it; a variable by the C: and A: that create it, the references of the
// texts pilot expands, the tokens of expressions and relational conditions, and M: keywords
// that begin with a sigil. Lines behind a Ctrl-Z are never read, so they name nothing.
#ifndef PILOT_CHECK_MENTIONS_H
#define PILOT_CHECK_MENTIONS_H

#include <string>
#include <string_view>
#include <vector>

#include "base/limits.h"

namespace pilot::check {

enum class mention_kind {
  label_line,      // a label line: the label it defines (or names again)
  jump,            // the label a J: names
  use,             // the label a U: names: a routine
  compute_target,  // the variable a C: gives a value, and creates
  accept_target,   // the variable an A: stores the answer in, and creates
  reference,       // a variable read: in a text, an expression, a condition or a keyword
};

struct mention {
  mention_kind kind = mention_kind::reference;
  // The name as pilot compares it: a label line's whole text (blanks in front included), the
  // text a J: or U: names, or a variable's name with its sigil.
  std::string name;
  line_no line = 0;  // the editor's line
  int column = 1;    // the editor's byte column of its first byte, from 1
  // Bytes from there: a label's from its first character other than a blank, so that a
  // rename keeps the blanks in front.
  int length = 0;
};

inline bool is_label_mention(mention_kind kind) {
  return kind == mention_kind::label_line || kind == mention_kind::jump ||
         kind == mention_kind::use;
}
inline bool is_creation(mention_kind kind) {
  return kind == mention_kind::compute_target || kind == mention_kind::accept_target;
}

// Every mention of the lesson, in order of line and column. Empty for bytes that are no
// lesson (src/check/survey.h says when).
std::vector<mention> find_mentions(std::string_view bytes);

}  // namespace pilot::check

#endif  // PILOT_CHECK_MENTIONS_H
