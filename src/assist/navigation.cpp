// src/assist/navigation.cpp: definitions, references and the outline, from the mentions.
#include "assist/navigation.h"

#include <map>

#include "assist/places.h"
#include "check/wording.h"

namespace pilot::assist {

namespace {

// A variable can have several definitions, one for each line that creates it.
bool is_definition(const check::mention& m) {
  return m.kind == check::mention_kind::label_line || check::is_creation(m.kind);
}

struct label_calls {
  int uses = 0;
  int jumps = 0;
};

}  // namespace

// For a label the search stops at its first label line; for a variable it goes on and collects
// each creating line. A cursor already on a definition gets an answer too, because the target is
// compared by name and not by kind.
std::vector<text_range> find_definition(const lesson& l, text_position position,
                                        position_encoding encoding) {
  std::vector<text_range> found;
  const check::mention* at = mention_at(l, position, encoding);
  if (at == nullptr) return found;
  for (const check::mention& m : l.mentions()) {
    if (!same_target(*at, m) || !is_definition(m)) continue;
    found.push_back(mention_range(l, m, encoding));
    if (m.kind == check::mention_kind::label_line) break;  // jumps reach the first alone
  }
  return found;
}

// Keeps the order of the mentions. In the test lesson #TRIES has five references, four of them
// left when the line that creates it is not wanted.
std::vector<text_range> find_references(const lesson& l, text_position position,
                                        bool with_declaration, position_encoding encoding) {
  std::vector<text_range> found;
  const check::mention* at = mention_at(l, position, encoding);
  if (at == nullptr) return found;
  for (const check::mention& m : l.mentions()) {
    if (!same_target(*at, m) || (!with_declaration && is_definition(m))) continue;
    found.push_back(mention_range(l, m, encoding));
  }
  return found;
}

// Takes in the mention under the cursor itself, and repeated label lines of the same name are
// marked as defining too.
std::vector<highlight> find_highlights(const lesson& l, text_position position,
                                       position_encoding encoding) {
  std::vector<highlight> found;
  const check::mention* at = mention_at(l, position, encoding);
  if (at == nullptr) return found;
  for (const check::mention& m : l.mentions()) {
    if (same_target(*at, m))
      found.push_back(highlight{mention_range(l, m, encoding), is_definition(m)});
  }
  return found;
}

// Counts calls and jumps for all names first, because a label's kind and detail depend on lines
// that may come after it. Label lines that share a name each get an entry, with the same counts.
std::vector<outline_entry> outline(const lesson& l, position_encoding encoding) {
  std::map<std::string, label_calls> calls;
  std::vector<const check::mention*> labels;
  for (const check::mention& m : l.mentions()) {
    if (m.kind == check::mention_kind::use) calls[m.name].uses++;
    if (m.kind == check::mention_kind::jump) calls[m.name].jumps++;
    if (m.kind == check::mention_kind::label_line) labels.push_back(&m);
  }
  const std::string& text = l.text();
  std::vector<outline_entry> symbols;
  for (size_t i = 0; i < labels.size(); i++) {
    const check::mention& m = *labels[i];
    // A label that nothing names has no entry yet; the lookup adds one with both counts at 0.
    const label_calls& c = calls[m.name];
    outline_entry s;
    s.name = written_name(m);
    s.kind = c.uses > 0 ? symbol_kind::routine : symbol_kind::label;
    s.calls = c.uses;
    s.jumps = c.jumps;
    s.detail = c.uses > 0 ? "routine, " + check::counted(c.uses, "call", "calls") : "label";
    if (c.jumps > 0) s.detail += ", " + check::counted(c.jumps, "jump", "jumps");
    s.selection = mention_range(l, m, encoding);
    // The section runs to the line before the next label line.
    size_t start = l.lines().offset_of_place(text, m.line, 1);
    // The last section runs to the end of the text, so it takes in the empty line after a final
    // line break: *SCORE in the test ends at 14:0.
    size_t end = text.size();
    if (i + 1 < labels.size()) {
      size_t next_start = l.lines().offset_of_place(text, labels[i + 1]->line, 1);
      // Stepping back by one leaves out the line break before the next label, and the next line
      // does the same for a carriage return. If the next label doesn't start further on, the
      // section is empty rather than reversed.
      end = next_start > start ? next_start - 1 : start;
      if (end > start && text[end - 1] == '\r') end--;
    }
    s.range = offsets_range(l, start, end, encoding);
    symbols.push_back(std::move(s));
  }
  return symbols;
}

}  // namespace pilot::assist
