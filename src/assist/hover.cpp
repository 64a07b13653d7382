// src/assist/hover.cpp: labels, variables, letters and findings in a few lines each.
#include "assist/hover.h"

#include <vector>

#include "assist/line_at.h"
#include "assist/places.h"
#include "base/statement.h"
#include "check/guide.h"
#include "check/wording.h"

namespace pilot::assist {

namespace {

// Lines named in a hover, at most; the rest are counted.
constexpr size_t MAX_LINES_SHOWN = 8;

std::string lines_text(const std::vector<std::string>& places) {
  std::string out = places.size() == 1 ? "line " : "lines ";
  for (size_t i = 0; i < places.size() && i < MAX_LINES_SHOWN; i++) {
    // " and " goes only before the last place of the whole list. When the list is cut at the
    // maximum, the last place shown isn't that one, so it gets a comma and the "more" tail brings
    // the "and".
    if (i > 0) out += i + 1 == places.size() ? " and " : ", ";
    out += places[i];
  }
  if (places.size() > MAX_LINES_SHOWN)
    out += " and " + std::to_string(places.size() - MAX_LINES_SHOWN) + " more";
  return out;
}

// Gathers everything in one pass over the mentions: the first label line of the name, the lines
// that repeat it, and the calls and jumps. The text is put together afterwards, since a call
// further down can still turn a label into a routine.
std::string about_label(const lesson& l, const check::mention& at) {
  const check::mention* first = nullptr;
  std::vector<std::string> again;
  int uses = 0, jumps = 0;
  for (const check::mention& m : l.mentions()) {
    if (!same_target(m, at)) continue;
    if (m.kind == check::mention_kind::use) uses++;
    if (m.kind == check::mention_kind::jump) jumps++;
    if (m.kind == check::mention_kind::label_line) {
      if (first == nullptr) {
        first = &m;
      } else {
        again.push_back(std::to_string(m.line));
      }
    }
  }
  std::string name = check::quoted(at.name);
  if (first == nullptr)
    return "no label line is named " + name + ": pilot ends the lesson when it jumps here";
  std::string text = name + " is " + (uses > 0 ? "a routine" : "a label") + ", on line " +
                     std::to_string(first->line);
  if (uses > 0) text += "; " + check::counted(uses, "`U:` calls", "`U:` lines call") + " it";
  // The first count opens with a semicolon and a second joins it with a comma: one call and two
  // jumps read "; 1 `U:` calls it, 2 `J:` lines jump to it".
  if (jumps > 0)
    text += std::string(uses > 0 ? ", " : "; ") +
            check::counted(jumps, "`J:` jumps", "`J:` lines jump") + " to it";
  if (uses == 0 && jumps == 0) text += "; nothing jumps to it";
  if (!again.empty())
    text += "\n\nNamed again on " + lines_text(again) + ", which no jump reaches.";
  return text;
}

// Lists the creating lines in the order of the mentions, each with the instruction that creates
// the variable there. The first character of the name tells a number variable from a text
// variable, so the name must still carry its sign.
std::string about_variable(const lesson& l, const check::mention& at) {
  std::vector<std::string> creators;
  for (const check::mention& m : l.mentions()) {
    if (!same_target(m, at) || !check::is_creation(m.kind)) continue;
    creators.push_back(std::to_string(m.line) +
                       (m.kind == check::mention_kind::accept_target ? " (`A:`)" : " (`C:`)"));
  }
  std::string text = check::quoted(at.name) +
                     (at.name[0] == '#' ? " is a number variable" : " is a text variable");
  if (creators.empty()) return text + " that no `C:` or `A:` of this lesson creates";
  return text + ", created on " + lines_text(creators);
}

// Builds the rule's name and severity, then the explanation and the example where the guide has
// them. The text ends without a line break of its own in plain form, because hover_at puts the
// separators between parts.
std::string about_finding(const check::finding& f, text_format format) {
  const check::rule_info& rule = check::rule_of(f.rule);
  std::string name = rule.name;
  if (format == text_format::markdown) name = "**" + name + "**";
  std::string text = name + " (" + check::severity_name(f.level) + ")";
  check::rule_guide guide = check::explain_rule(f.rule);
  if (!guide.explanation.empty()) text += ": " + guide.explanation;
  if (guide.example.empty()) return text;
  if (format == text_format::markdown) return text + "\n\n```pilot\n" + guide.example + "\n```";
  // In plain text the example's lines stand out by their indent.
  text += "\n\nFor example:\n";
  size_t start = 0;
  // Each round takes one line and moves start past its line break. For "J:*END\nT:skipped", 16
  // characters long, start is 0, then 7, then 17, which ends the loop: the last line has no break,
  // so its end is set to the size.
  while (start <= guide.example.size()) {
    size_t end = guide.example.find('\n', start);
    if (end == std::string::npos) end = guide.example.size();
    text += "    " + guide.example.substr(start, end - start) + "\n";
    start = end + 1;
  }
  text.pop_back();
  return text;
}

// The guide's line about the letter or the conditioner the cursor stands on.
std::string about_letter(const lesson& l, text_position position, position_encoding encoding) {
  line_at at = read_line_at(l, position, encoding);
  if (!at.found) return {};
  statement st = read_statement(at.line.text);
  // The statement's start points into at.line.text, so the difference is the index of the letter,
  // blanks in front included. at must stay alive as long as st is used.
  int letter = static_cast<int>(st.start - at.line.text);
  // Right behind the letter counts as on it, as mention_at does for names.
  bool on_letter = at.index == letter || at.index == letter + 1;
  switch (st.kind) {
    case statement_kind::instruction:
      // The conditioner is tried before the letter because both claim the index right behind the
      // letter. In "TN:" a cursor at index 0 gets the line about T, and at index 1 the line about
      // N; in "T:" index 1 still belongs to T.
      if (at.index == letter + 1 && st.parts.has_colon &&
          st.parts.conditioner != conditioner_kind::none) {
        return check::conditioner_summary(st.operand[0]);
      }
      [[fallthrough]];
    case statement_kind::remark:
    case statement_kind::continuation:
      return on_letter ? check::instruction_summary(st.letter) : std::string();
    default: return {};
  }
}

}  // namespace

// Puts together the findings under the cursor first, then one more part at most: the label or
// variable named there or, failing that, the letter or conditioner. When nothing applies, the
// hover comes back with found false and an empty text.
hover hover_at(const lesson& l, text_position position, position_encoding encoding,
               text_format format) {
  std::vector<std::string> parts;
  size_t cursor = l.lines().offset_of(l.text(), position, encoding);
  for (const check::finding& f : l.checked().findings) {
    size_t from = finding_offset(l, f.line, f.column);
    size_t to = finding_offset(l, f.line, f.end_column);
    // The end column is behind the finding, so a cursor there is outside it. The separate test for
    // from keeps a finding of no width, where from equals to, within reach of a cursor standing
    // exactly on it.
    if (cursor == from || (cursor > from && cursor < to)) parts.push_back(about_finding(f, format));
  }
  // The pointer leads into the lesson's own list of mentions, so it holds only while the text
  // stays unchanged.
  const check::mention* at = mention_at(l, position, encoding);
  if (at != nullptr) {
    parts.push_back(check::is_label_mention(at->kind) ? about_label(l, *at)
                                                      : about_variable(l, *at));
  } else if (std::string letter = about_letter(l, position, encoding); !letter.empty()) {
    parts.push_back(letter);
  }
  hover h;
  if (parts.empty()) return h;
  h.found = true;
  const char* between = format == text_format::markdown ? "\n\n---\n\n" : "\n\n";
  for (const std::string& part : parts) h.text += (h.text.empty() ? "" : between) + part;
  return h;
}

}  // namespace pilot::assist
