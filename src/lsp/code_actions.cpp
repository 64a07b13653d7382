// src/lsp/code_actions.cpp: fixes as edits.
#include "lsp/code_actions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "check/wording.h"
#include "lsp/diagnostics.h"
#include "lsp/places.h"

namespace pilot::lsp {

namespace {

// Answers a code action request from the findings already stored in `doc.result`; it does not run
// the checker. `code_actions` builds two independent kinds: a quick fix for each finding with a
// fix that touches the requested range, and one action that joins the safe fixes of the whole
// document, whatever the range. `wants` decides which kinds the client gets, and `fix_edit` makes
// the edit for both. Places are turned into offsets of `doc.text`, so the findings must belong to
// the text the document now holds.
constexpr const char* QUICK_FIX = "quickfix";
constexpr const char* FIX_ALL = "source.fixAll";

// Without an `only` array, quick fixes are given and the joined action is not: that one must be
// asked for by its kind or a kind above it.
bool wants(const json& params, const std::string& kind) {
  const json* context = member(params, "context");
  const json* only = context != nullptr ? member(*context, "only") : nullptr;
  if (only == nullptr || !only->is_array()) return kind == QUICK_FIX;
  for (const json& asked : *only) {
    if (!asked.is_string()) continue;
    // The dot is part of the compared prefix, so "source" matches "source.fixAll" but "sour" does
    // not.
    const std::string& a = asked.get_ref<const std::string&>();
    // A kind asks for itself and every kind below it: "source" for "source.fixAll".
    if (kind == a || kind.compare(0, a.size() + 1, a + ".") == 0) return true;
  }
  return false;
}

json fix_edit(const document& doc, const check::finding& f, const client_options& client) {
  return json{
      {"range", place_range(doc, f.fix.line, f.fix.column, f.fix.end_column, client.encoding)},
      {"newText", f.fix.text}};
}

// The length is held at 0 when the end is not past the start, since the unsigned difference would
// wrap and take the rest of the text. Columns 5 to 5 give an empty `old`, hence "Insert".
std::string fix_title(const document& doc, const check::finding& f) {
  size_t start = finding_offset(doc, f.fix.line, f.fix.column);
  size_t end = finding_offset(doc, f.fix.line, f.fix.end_column);
  std::string old = doc.text.substr(start, end > start ? end - start : 0);
  if (old.empty()) return "Insert " + check::quoted(f.fix.text);
  if (f.fix.text.empty()) return "Remove " + check::quoted(old);
  return "Replace " + check::quoted(old) + " with " + check::quoted(f.fix.text);
}

// Whether the range of the request and the place of the finding share a line and overlap.
bool touches(const document& doc, const check::finding& f, const json& params,
             const client_options& client) {
  const json* range = member(params, "range");
  text_position start, end;
  const json* from_json = range != nullptr ? member(*range, "start") : nullptr;
  const json* to_json = range != nullptr ? member(*range, "end") : nullptr;
  // A range that is missing or unreadable counts as touching, so the fixes are still offered.
  if (from_json == nullptr || to_json == nullptr || !read_position(*from_json, start) ||
      !read_position(*to_json, end)) {
    return true;
  }
  size_t from = doc.lines.offset_of(doc.text, start, client.encoding);
  size_t to = doc.lines.offset_of(doc.text, end, client.encoding);
  size_t f_from = finding_offset(doc, f.line, f.column);
  size_t f_to = finding_offset(doc, f.line, f.end_column);
  // Both ends count: a cursor at offset 12, where `from` equals `to`, touches a finding from 8 to
  // 12.
  return f_from <= to && from <= f_to;
}

}  // namespace

bool is_safe_fix(const check::finding& f) { return f.has_fix && f.fix.safe; }

json code_actions(const document& doc, const json& params, const client_options& client) {
  json actions = json::array();
  if (wants(params, QUICK_FIX)) {
    for (const check::finding& f : doc.result.findings) {
      if (!f.has_fix || !touches(doc, f, params, client)) continue;
      actions.push_back(json{
          {"title", fix_title(doc, f)},
          {"kind", QUICK_FIX},
          {"diagnostics", json::array({diagnostic_of(doc, f, client)})},
          {"isPreferred", true},
          {"edit", json{{"changes", json{{doc.uri, json::array({fix_edit(doc, f, client)})}}}}}});
    }
  }
  if (wants(params, FIX_ALL)) {
    // The safe fixes, each of which leaves the others' places as they are.
    std::vector<const check::finding*> safe;
    for (const check::finding& f : doc.result.findings) {
      if (is_safe_fix(f)) safe.push_back(&f);
    }
    // In order of place, the overlap test below needs to look only at the last edit kept. Fixes
    // that start at the same place stay in the findings' order.
    std::stable_sort(safe.begin(), safe.end(),
                     [](const check::finding* a, const check::finding* b) {
                       return a->fix.line != b->fix.line ? a->fix.line < b->fix.line
                                                         : a->fix.column < b->fix.column;
                     });
    json edits = json::array();
    const check::finding* last = nullptr;
    for (const check::finding* f : safe) {
      // After an edit of columns 3 to 7, a fix on that line starting at 5 is left out and one
      // starting at 7 is kept. A fix left out does not become `last`.
      bool overlaps =
          last != nullptr && last->fix.line == f->fix.line && f->fix.column < last->fix.end_column;
      if (overlaps) continue;
      edits.push_back(fix_edit(doc, *f, client));
      last = f;
    }
    if (!edits.empty()) {
      actions.push_back(
          json{{"title", "Fix all safe pilot-check findings (" +
                             check::counted(static_cast<long>(edits.size()), "fix", "fixes") + ")"},
               {"kind", FIX_ALL},
               {"edit", json{{"changes", json{{doc.uri, std::move(edits)}}}}}});
    }
  }
  return actions;
}

}  // namespace pilot::lsp
