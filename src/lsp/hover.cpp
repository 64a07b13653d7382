// src/lsp/hover.cpp: labels, variables, letters and findings in a few lines each.
#include "lsp/hover.h"

#include <string>
#include <vector>

#include "base/statement.h"
#include "check/guide.h"
#include "check/wording.h"
#include "lsp/line_at.h"
#include "lsp/places.h"

namespace pilot::lsp {

namespace {

// Lines named in a hover, at most; the rest are counted.
constexpr size_t MAX_LINES_SHOWN = 8;

std::string lines_text(const std::vector<std::string>& places) {
  std::string out = places.size() == 1 ? "line " : "lines ";
  for (size_t i = 0; i < places.size() && i < MAX_LINES_SHOWN; i++) {
    if (i > 0) out += i + 1 == places.size() ? " and " : ", ";
    out += places[i];
  }
  if (places.size() > MAX_LINES_SHOWN)
    out += " and " + std::to_string(places.size() - MAX_LINES_SHOWN) + " more";
  return out;
}

// One pass over the mentions counts the calls and jumps and collects the label lines. The first
// label line is the one reported as the label's place, and later ones go to `again`. A single `U:`
// use is enough for the name to be called a routine.
std::string about_label(const document& doc, const check::mention& at) {
  const check::mention* first = nullptr;
  std::vector<std::string> again;
  int uses = 0, jumps = 0;
  for (const check::mention& m : doc.mentions) {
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
  // The jumps follow the calls after a comma, or start their own part after a semicolon when there
  // are no calls.
  if (jumps > 0)
    text += std::string(uses > 0 ? ", " : "; ") +
            check::counted(jumps, "`J:` jumps", "`J:` lines jump") + " to it";
  if (uses == 0 && jumps == 0) text += "; nothing jumps to it";
  if (!again.empty())
    text += "\n\nNamed again on " + lines_text(again) + ", which no jump reaches.";
  return text;
}

// Each mention that creates the variable is listed with the instruction that does it, in the order
// of the mentions. Plain uses are not listed.
std::string about_variable(const document& doc, const check::mention& at) {
  std::vector<std::string> creators;
  for (const check::mention& m : doc.mentions) {
    if (!same_target(m, at) || !check::is_creation(m.kind)) continue;
    creators.push_back(std::to_string(m.line) +
                       (m.kind == check::mention_kind::accept_target ? " (`A:`)" : " (`C:`)"));
  }
  std::string text = check::quoted(at.name) +
                     (at.name[0] == '#' ? " is a number variable" : " is a text variable");
  if (creators.empty()) return text + " that no `C:` or `A:` of this lesson creates";
  return text + ", created on " + lines_text(creators);
}

// The explanation and the example are each left out when the guide has none, so the least this
// gives is the rule's name and severity.
std::string about_finding(const check::finding& f) {
  const check::rule_info& rule = check::rule_of(f.rule);
  std::string text = "**" + std::string(rule.name) + "** (" + check::severity_name(f.level) + ")";
  check::rule_guide guide = check::explain_rule(f.rule);
  if (!guide.explanation.empty()) text += ": " + guide.explanation;
  if (!guide.example.empty()) text += "\n\n```pilot\n" + guide.example + "\n```";
  return text;
}

// The guide's line about the letter or the conditioner the cursor stands on.
std::string about_letter(const document& doc, text_position position,
                         const client_options& client) {
  line_at at = read_line_at(doc, position, client.encoding);
  if (!at.found) return {};
  statement st = read_statement(at.line.text);
  int letter = static_cast<int>(st.start - at.line.text);
  // The cursor stands between characters, so the positions just before and just after the letter
  // both count as on it.
  bool on_letter = at.index == letter || at.index == letter + 1;
  switch (st.kind) {
    case statement_kind::instruction:
      // Just after the letter is also just before a conditioner, and the conditioner wins there.
      // With the letter at 0, index 0 explains the letter, and index 1 explains the conditioner if
      // there is one and the letter if not.
      if (at.index == letter + 1 && st.parts.has_colon &&
          st.parts.conditioner != conditioner_kind::none) {
        return check::conditioner_summary(st.operand[0]);
      }
      // Away from a conditioner, an instruction is answered by its letter, as a remark or a
      // continuation is.
      [[fallthrough]];
    case statement_kind::remark:
    case statement_kind::continuation:
      return on_letter ? check::instruction_summary(st.letter) : std::string();
    default: return {};
  }
}

}  // namespace

// Collects the findings under the cursor first, then what the name or letter there means. It reads
// `doc.result` and `doc.mentions` without refreshing them, so both must be current for the text.
json hover_at(const document& doc, text_position position, const client_options& client) {
  std::vector<std::string> parts;
  size_t cursor = doc.lines.offset_of(doc.text, position, client.encoding);
  for (const check::finding& f : doc.result.findings) {
    size_t from = finding_offset(doc, f.line, f.column);
    size_t to = finding_offset(doc, f.line, f.end_column);
    // The end is not included: a finding from 4 to 7 is shown at 4, 5 and 6. The test for equality
    // is there for empty ranges, so one from 4 to 4 is still shown at 4.
    if (cursor == from || (cursor > from && cursor < to)) parts.push_back(about_finding(f));
  }
  const check::mention* at = mention_at(doc, position, client.encoding);
  // The letter is looked at only when the cursor is on no label or variable.
  if (at != nullptr) {
    parts.push_back(check::is_label_mention(at->kind) ? about_label(doc, *at)
                                                      : about_variable(doc, *at));
  } else if (std::string letter = about_letter(doc, position, client); !letter.empty()) {
    parts.push_back(letter);
  }
  // A default `json` is null, the protocol's answer when there is nothing to show.
  if (parts.empty()) return json();
  std::string value;
  // The rule goes between parts only, as `value` is still empty before the first.
  for (const std::string& part : parts) value += (value.empty() ? "" : "\n\n---\n\n") + part;
  return json{
      {"contents", json{{"kind", client.markdown ? "markdown" : "plaintext"}, {"value", value}}}};
}

}  // namespace pilot::lsp
