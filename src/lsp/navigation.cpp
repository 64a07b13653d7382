// src/lsp/navigation.cpp: definitions, references and the outline, from the mentions.
#include "lsp/navigation.h"

#include <map>

#include "check/wording.h"
#include "lsp/places.h"

namespace pilot::lsp {

namespace {

// The protocol's own SymbolKind numbers, sent to the client unchanged in `kind`.
constexpr int SYMBOL_FUNCTION = 12;  // a routine
constexpr int SYMBOL_KEY = 20;       // a label: a place that jumps go to

bool is_definition(const check::mention& m) {
  return m.kind == check::mention_kind::label_line || check::is_creation(m.kind);
}

// Tallied by label name and not by label line, so two label lines of one name show the same counts
// in the outline.
struct label_calls {
  int uses = 0;
  int jumps = 0;
};

}  // namespace

// Collects each line that creates a variable, but stops at the first label line of the name. That
// relies on doc.mentions standing in the order of the text.
json find_definition(const document& doc, text_position position, const client_options& client) {
  const check::mention* at = mention_at(doc, position, client.encoding);
  if (at == nullptr) return json();
  json found = json::array();
  for (const check::mention& m : doc.mentions) {
    if (!same_target(*at, m) || !is_definition(m)) continue;
    found.push_back(location_json(doc, mention_range(doc, m, client.encoding)));
    if (m.kind == check::mention_kind::label_line) break;  // jumps reach the first alone
  }
  if (found.empty()) return json();
  return found;
}

// The mention under the cursor is itself in the result, unless it is a definition and
// `with_declaration` is false. When nothing is left after that filter the answer is an empty
// array, whereas a cursor on no mention gives null.
json find_references(const document& doc, text_position position, bool with_declaration,
                     const client_options& client) {
  const check::mention* at = mention_at(doc, position, client.encoding);
  if (at == nullptr) return json();
  json found = json::array();
  for (const check::mention& m : doc.mentions) {
    if (!same_target(*at, m) || (!with_declaration && is_definition(m))) continue;
    found.push_back(location_json(doc, mention_range(doc, m, client.encoding)));
  }
  return found;
}

json outline(const document& doc, const client_options& client) {
  std::map<std::string, label_calls> calls;
  std::vector<const check::mention*> labels;
  // The counts must be complete before a symbol is built, since a call or jump can stand after the
  // label it names. The pointers kept in `labels` lead into doc.mentions, which is const here and
  // so outlives them unchanged.
  for (const check::mention& m : doc.mentions) {
    if (m.kind == check::mention_kind::use) calls[m.name].uses++;
    if (m.kind == check::mention_kind::jump) calls[m.name].jumps++;
    if (m.kind == check::mention_kind::label_line) labels.push_back(&m);
  }
  json symbols = json::array();
  for (size_t i = 0; i < labels.size(); i++) {
    const check::mention& m = *labels[i];
    // For a label that nothing calls or jumps to, the lookup adds an entry of zeros, which makes
    // it a plain "label".
    const label_calls& c = calls[m.name];
    bool routine = c.uses > 0;
    std::string detail = routine ? "routine, " + check::counted(c.uses, "call", "calls") : "label";
    if (c.jumps > 0) detail += ", " + check::counted(c.jumps, "jump", "jumps");
    json selection = mention_range(doc, m, client.encoding);
    // The section runs to the line before the next label line.
    size_t start = doc.lines.offset_of_place(doc.text, m.line, 1);
    size_t end = doc.text.size();
    if (i + 1 < labels.size()) {
      // If the next label line starts at offset 40, this section ends at 39, in front of the line
      // feed, or at 38 when a "\r" stands before it. The comparison keeps the end from falling in
      // front of the start. The last label has no next one and runs to the end of the text.
      size_t next_start = doc.lines.offset_of_place(doc.text, labels[i + 1]->line, 1);
      end = next_start > start ? next_start - 1 : start;
      if (end > start && doc.text[end - 1] == '\r') end--;
    }
    json range = range_json(doc.lines.position_of(doc.text, start, client.encoding),
                            doc.lines.position_of(doc.text, end, client.encoding));
    int kind = routine ? SYMBOL_FUNCTION : SYMBOL_KEY;
    if (client.hierarchical_symbols) {
      symbols.push_back(json{{"name", written_name(m)},
                             {"detail", detail},
                             {"kind", kind},
                             {"range", std::move(range)},
                             {"selectionRange", std::move(selection)}});
    } else {
      // The flat form has no place for `detail` or for the section, so its location covers the
      // label's name alone.
      symbols.push_back(json{
          {"name", written_name(m)}, {"kind", kind}, {"location", location_json(doc, selection)}});
    }
  }
  return symbols;
}

}  // namespace pilot::lsp
