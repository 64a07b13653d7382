// src/assist/code_actions.h: the checker's fixes as an editor offers them: each on its
// finding, and every safe one at once ("fix all"), applied round after round as pilot-check
// --fix applies them, so that one application leaves nothing fixable.
#ifndef PILOT_ASSIST_CODE_ACTIONS_H
#define PILOT_ASSIST_CODE_ACTIONS_H

#include <string>
#include <vector>

#include "assist/lesson.h"
#include "check/finding.h"

namespace pilot::assist {

enum class action_kind { quick_fix, fix_all };

struct code_action {
  std::string title;  // "Replace `oui,non` with `oui non`"
  action_kind kind = action_kind::quick_fix;
  std::vector<text_edit> edits;  // in order, none overlapping another, all on the text as it is
  int finding = -1;              // the finding a quick fix fixes, as an index of its findings
  bool preferred = false;        // the fix an editor may apply at a key
};

struct action_request {
  text_range range;           // the selection, or the cursor; a finding that touches it is offered
  bool whole_lesson = false;  // every finding's fix, wherever it is
  bool quick_fixes = true;
  bool fix_all = true;
};

// Whether a fix may be applied with all the others without a look: one that guesses what
// was meant (the label a jump to a missing one probably meant) is offered only on its own.
bool is_safe_fix(const check::finding& f);

// The quick fixes of the findings the request touches, then "fix all" when any safe fix is
// left anywhere in the lesson.
std::vector<code_action> code_actions(const lesson& l, const action_request& request,
                                      position_encoding encoding);

// The edits that make the lesson's text `wanted`: a line's changed part for each changed
// line, or the changed lines whole where lines were added or taken away.
std::vector<text_edit> edits_to(const lesson& l, const std::string& wanted,
                                position_encoding encoding);

}  // namespace pilot::assist

#endif  // PILOT_ASSIST_CODE_ACTIONS_H
