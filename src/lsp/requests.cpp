// src/lsp/requests.cpp: parameters read, answers written.
#include "lsp/requests.h"

#include <cstdint>
#include <string>
#include <vector>

#include "assist/code_actions.h"
#include "assist/completion.h"
#include "assist/diagnostics.h"
#include "assist/hover.h"
#include "assist/navigation.h"
#include "assist/rename.h"
#include "assist/semantic_tokens.h"
#include "assist/structure.h"
#include "lsp/diagnostics.h"

namespace pilot::lsp {

namespace {

// Kinds of the protocol.
constexpr int SYMBOL_MODULE = 2;     // a label: a part of the lesson that jumps go to
constexpr int SYMBOL_FUNCTION = 12;  // a routine
constexpr int COMPLETION_FUNCTION = 3;
constexpr int COMPLETION_VARIABLE = 6;
constexpr int COMPLETION_KEYWORD = 14;
constexpr int COMPLETION_REFERENCE = 18;
constexpr int HIGHLIGHT_READ = 2;
constexpr int HIGHLIGHT_WRITE = 3;
// wants() matches these two strings against the kinds the client asks for, and code_actions()
// writes them as the kind of each action it sends, so filter and answer agree.
constexpr const char* QUICK_FIX = "quickfix";
constexpr const char* FIX_ALL = "source.fixAll";

// False when "position" is missing or lacks an integer line or character. read_position stores the
// line before it looks at the character, so `at` may be half filled on failure; callers return
// without using it.
bool position_param(const json& params, text_position& at) {
  const json* position = member(params, "position");
  return position != nullptr && read_position(*position, at);
}

// Takes the range object itself, not the parameters around it. Its numbers are stored as they are
// read, so a false result can leave `range` partly overwritten.
bool range_param(const json& value, text_range& range) {
  const json* start = member(value, "start");
  const json* end = member(value, "end");
  return start != nullptr && end != nullptr && read_position(*start, range.start) &&
         read_position(*end, range.end);
}

json location_json(const document& doc, const text_range& range) {
  return json{{"uri", doc.uri}, {"range", range_json(range)}};
}

json locations(const document& doc, const std::vector<text_range>& ranges) {
  // Starting from json::array() makes an empty list of ranges come out as [], where a default json
  // would stay null.
  json out = json::array();
  for (const text_range& r : ranges) out.push_back(location_json(doc, r));
  return out;
}

json workspace_edit(const document& doc, const std::vector<assist::text_edit>& edits) {
  json list = json::array();
  for (const assist::text_edit& e : edits) list.push_back(edit_json(e));
  // "changes" maps each document's URI to its edits, and here there is one document.
  // nlohmann::json reads a braced list of pairs that begin with a string as an object, which is
  // how the URI becomes a key.
  return json{{"changes", json{{doc.uri, std::move(list)}}}};
}

// Handlers return it by value, so each reply is a copy of its own and this one stays as it is.
const reply NO_POSITION = failed(INVALID_PARAMS, "no position");

reply definition(const document& doc, const json& params, const client_options& client) {
  text_position at;
  if (!position_param(params, at)) return NO_POSITION;
  std::vector<text_range> found = assist::find_definition(doc.lesson, at, client.encoding);
  // Nothing found is answered with null here, while references() answers with an empty array.
  return answered(found.empty() ? json() : locations(doc, found));
}

reply references(const document& doc, const json& params, const client_options& client) {
  text_position at;
  if (!position_param(params, at)) return NO_POSITION;
  const json* context = member(params, "context");
  const json* declaration = context != nullptr ? member(*context, "includeDeclaration") : nullptr;
  // A missing context, a missing includeDeclaration or one that is no boolean counts as false: the
  // uses are asked for without the declarations.
  bool with_declaration =
      declaration != nullptr && declaration->is_boolean() && declaration->get<bool>();
  return answered(
      locations(doc, assist::find_references(doc.lesson, at, with_declaration, client.encoding)));
}

reply highlights(const document& doc, const json& params, const client_options& client) {
  text_position at;
  if (!position_param(params, at)) return NO_POSITION;
  json out = json::array();
  for (const assist::highlight& h : assist::find_highlights(doc.lesson, at, client.encoding)) {
    // A mention that defines the name is marked as a write and any other as a read, so that
    // editors can show the two apart.
    out.push_back(json{{"range", range_json(h.range)},
                       {"kind", h.defines ? HIGHLIGHT_WRITE : HIGHLIGHT_READ}});
  }
  return answered(std::move(out));
}

reply prepare_rename(const document& doc, const json& params, const client_options& client) {
  text_position at;
  if (!position_param(params, at)) return NO_POSITION;
  assist::rename_place place = assist::prepare_rename(doc.lesson, at, client.encoding);
  // Null tells the client that nothing here can be renamed, which it says in its own words.
  if (!place.ok) return answered(json());
  return answered(json{{"range", range_json(place.range)}, {"placeholder", place.name}});
}

reply rename(const document& doc, const json& params, const client_options& client) {
  text_position at;
  std::string name;
  if (!position_param(params, at) || !read_string(params, "newName", name)) {
    return failed(INVALID_PARAMS, "no position or no new name");
  }
  assist::rename_edits r = assist::rename_at(doc.lesson, at, name, client.encoding);
  if (!r.ok) {
    // A refusal is a reply that worked, with a null result: `error` stays 0 and the reason travels
    // in `notice`. Parameters that cannot be read take the error path above instead.
    reply refused = answered(json());
    refused.notice = "pilot-lsp cannot rename this: " + r.refusal;
    return refused;
  }
  return answered(workspace_edit(doc, r.edits));
}

reply symbols(const document& doc, const json&, const client_options& client) {
  json out = json::array();
  for (const assist::outline_entry& s : assist::outline(doc.lesson, client.encoding)) {
    int kind = s.kind == assist::symbol_kind::routine ? SYMBOL_FUNCTION : SYMBOL_MODULE;
    // The tree form carries the detail and two ranges, the entry's whole extent and the part to
    // select. The flat form has one location, which gets the selection. No children are written,
    // so the tree is one level deep.
    if (client.hierarchical_symbols) {
      out.push_back(json{{"name", s.name},
                         {"detail", s.detail},
                         {"kind", kind},
                         {"range", range_json(s.range)},
                         {"selectionRange", range_json(s.selection)}});
    } else {
      out.push_back(
          json{{"name", s.name}, {"kind", kind}, {"location", location_json(doc, s.selection)}});
    }
  }
  return answered(std::move(out));
}

reply hover(const document& doc, const json& params, const client_options& client) {
  text_position at;
  if (!position_param(params, at)) return NO_POSITION;
  // The format asked for here and the "kind" written below both follow client.markdown. They must
  // agree, or the client would show markup as plain text or read plain text as Markdown.
  assist::hover h = assist::hover_at(
      doc.lesson, at, client.encoding,
      client.markdown ? assist::text_format::markdown : assist::text_format::plain);
  if (!h.found) return answered(json());
  return answered(json{
      {"contents", json{{"kind", client.markdown ? "markdown" : "plaintext"}, {"value", h.text}}}});
}

int completion_kind(assist::completion_kind kind) {
  // Without a default, compilers can warn when a new kind has no case. A value that no case takes
  // falls through and is shown as a keyword.
  switch (kind) {
    case assist::completion_kind::letter: return COMPLETION_KEYWORD;
    case assist::completion_kind::label: return COMPLETION_REFERENCE;
    case assist::completion_kind::routine: return COMPLETION_FUNCTION;
    case assist::completion_kind::variable: return COMPLETION_VARIABLE;
  }
  return COMPLETION_KEYWORD;
}

reply completion(const document& doc, const json& params, const client_options& client) {
  text_position at;
  if (!position_param(params, at)) return NO_POSITION;
  json items = json::array();
  for (const assist::completion_item& item : assist::complete_at(doc.lesson, at, client.encoding)) {
    // The client matches filterText against what has been typed, and textEdit names the exact
    // range to replace, so the result does not hang on what the client takes for a word.
    items.push_back(json{{"label", item.label},
                         {"kind", completion_kind(item.kind)},
                         {"detail", item.detail},
                         {"filterText", item.filter_text},
                         {"textEdit", edit_json(item.edit)}});
  }
  // With isIncomplete false the client may narrow this list by itself while the user types on,
  // without asking again.
  return answered(json{{"isIncomplete", false}, {"items", std::move(items)}});
}

// Whether the request's `only` asks for `kind`: a kind asks for itself and every kind below it
// ("source" for "source.fixAll"); without `only`, every kind is asked for.
bool wants(const json& params, const std::string& kind) {
  const json* context = member(params, "context");
  const json* only = context != nullptr ? member(*context, "only") : nullptr;
  // An `only` that is no array counts as no filter at all. An empty array is a filter that asks
  // for nothing and ends in the false below.
  if (only == nullptr || !only->is_array()) return true;
  for (const json& asked : *only) {
    if (!asked.is_string()) continue;
    const std::string& a = asked.get_ref<const std::string&>();
    // The dot keeps the match to whole parts of a kind. For "source.fixAll", an asked "source"
    // compares the first 7 characters with "source." and matches, while "sour" compares "sourc"
    // with "sour." and does not. An asked kind longer than `kind` does not match either.
    if (kind == a || kind.compare(0, a.size() + 1, a + ".") == 0) return true;
  }
  return false;
}

reply code_actions(const document& doc, const json& params, const client_options& client) {
  assist::action_request request;
  const json* range = member(params, "range");
  // A range that is missing or cannot be read widens the request to the whole lesson instead of
  // failing it; hints() is stricter and answers an unreadable range with an error.
  request.whole_lesson = range == nullptr || !range_param(*range, request.range);
  request.quick_fixes = wants(params, QUICK_FIX);
  request.fix_all = wants(params, FIX_ALL);
  json out = json::array();
  for (const assist::code_action& a : assist::code_actions(doc.lesson, request, client.encoding)) {
    bool quick = a.kind == assist::action_kind::quick_fix;
    // The edit goes along complete, so the client can apply the action without a second request.
    json action{{"title", a.title},
                {"kind", quick ? QUICK_FIX : FIX_ALL},
                {"edit", workspace_edit(doc, a.edits)}};
    // a.finding is read for quick fixes alone, as the index of the finding that the fix belongs
    // to. Its diagnostic is built again here so that the client can tie the action to the place it
    // marks.
    if (quick) {
      action["diagnostics"] = json::array({diagnostic_json(
          doc, assist::diagnostic_of(doc.lesson, static_cast<size_t>(a.finding), client.encoding),
          client)});
      action["isPreferred"] = a.preferred;
    }
    out.push_back(std::move(action));
  }
  return answered(std::move(out));
}

// The types of the semantic tokens, by their index in the legend (semantic_tokens_legend).
int token_type(assist::token_kind kind) {
  // These numbers must follow the order of tokenTypes in semantic_tokens_legend(): a variable
  // gives 4, and "variable" stands at index 4 there. Moving an entry there without changing the
  // number here would colour tokens as something else. Parentheses share the type of operators.
  switch (kind) {
    case assist::token_kind::instruction: return 0;
    case assist::token_kind::conditioner: return 1;
    case assist::token_kind::paren:
    case assist::token_kind::operator_: return 2;
    case assist::token_kind::number: return 3;
    case assist::token_kind::variable: return 4;
    case assist::token_kind::label: return 5;
    case assist::token_kind::routine: return 6;
    case assist::token_kind::text: return 7;
    case assist::token_kind::comment: return 8;
    case assist::token_kind::none:
    case assist::token_kind::colon: break;  // the protocol has no type for punctuation
  }
  // A negative type tells semantic_tokens() to leave the token out.
  return -1;
}

reply semantic_tokens(const document& doc, const json&, const client_options& client) {
  // Each token as five numbers: its line and start relative to the token before, its length,
  // its type and its modifiers.
  json data = json::array();
  // The place of the last token written. Starting at 0, 0 makes the first token's line and start
  // absolute.
  int64_t line = 0, start = 0;
  for (const assist::semantic_token& t : assist::semantic_tokens(doc.lesson, client.encoding)) {
    int type = token_type(t.kind);
    // Skipping comes before `line` and `start` are updated, so the next token is counted from the
    // last one written, not from the one left out.
    if (type < 0) continue;
    data.push_back(t.line - line);
    // The start is relative only when the line is the same. Tokens at (2, 5), (2, 9) and (4, 1)
    // give 2 5, then 0 4, then 2 1. The tokens have to come in document order, or a difference
    // would be negative.
    data.push_back(t.line == line ? t.character - start : t.character);
    data.push_back(t.length);
    data.push_back(type);
    // The modifiers are a set of bits: bit 0 stands for the first entry of tokenModifiers,
    // "definition".
    data.push_back(t.defines ? 1 : 0);
    line = t.line;
    start = t.character;
  }
  return answered(json{{"data", std::move(data)}});
}

reply folding(const document& doc, const json&, const client_options&) {
  json out = json::array();
  // Folds are whole lines, so the client's position encoding plays no part.
  for (const assist::folding_range& r : assist::folding_ranges(doc.lesson)) {
    json range{{"startLine", r.start_line}, {"endLine", r.end_line}};
    // The kind is left out for other folds. With it, an editor's command to fold all comments
    // finds the remarks.
    if (r.remarks) range["kind"] = "comment";
    out.push_back(std::move(range));
  }
  return answered(std::move(out));
}

reply lenses(const document& doc, const json&, const client_options& client) {
  json out = json::array();
  for (const assist::code_lens& lens : assist::code_lenses(doc.lesson, client.encoding)) {
    json command{{"title", lens.title}, {"command", lens.command}};
    // A lens with an empty command gets no arguments; the others are told which document they are
    // about.
    if (!lens.command.empty()) command["arguments"] = json::array({doc.uri});
    out.push_back(json{{"range", range_json(lens.range)}, {"command", std::move(command)}});
  }
  return answered(std::move(out));
}

reply hints(const document& doc, const json& params, const client_options& client) {
  // Used when the client sends no range: from the first line to a line number beyond any lesson's
  // end. A range that is sent but cannot be read is an error, not a request for everything.
  text_range range{{0, 0}, {INT64_MAX, 0}};
  const json* asked = member(params, "range");
  if (asked != nullptr && !range_param(*asked, range)) return failed(INVALID_PARAMS, "no range");
  json out = json::array();
  for (const assist::inlay_hint& h : assist::inlay_hints(doc.lesson, range, client.encoding)) {
    out.push_back(json{{"position", position_json(h.position)},
                       {"label", h.label},
                       {"paddingLeft", true},
                       {"paddingRight", true}});
  }
  return answered(std::move(out));
}

// Every request about a document; its position, where it has one, is read first.
const request_route ROUTES[] = {
    {"textDocument/definition", definition},
    {"textDocument/references", references},
    {"textDocument/documentHighlight", highlights},
    {"textDocument/prepareRename", prepare_rename},
    {"textDocument/rename", rename},
    {"textDocument/documentSymbol", symbols},
    {"textDocument/hover", hover},
    {"textDocument/completion", completion},
    {"textDocument/codeAction", code_actions},
    {"textDocument/semanticTokens/full", semantic_tokens},
    {"textDocument/foldingRange", folding},
    {"textDocument/codeLens", lenses},
    {"textDocument/inlayHint", hints},
};

}  // namespace

json semantic_tokens_legend() {
  return json{{"tokenTypes", json::array({"keyword", "modifier", "operator", "number", "variable",
                                          "namespace", "function", "string", "comment"})},
              {"tokenModifiers", json::array({"definition"})}};
}

// The name must match exactly, case included. The pointer leads into the static table, so callers
// may keep it and must not free it.
const request_route* find_route(const std::string& method) {
  for (const request_route& r : ROUTES) {
    if (method == r.method) return &r;
  }
  return nullptr;
}

}  // namespace pilot::lsp
