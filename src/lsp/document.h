// src/lsp/document.h: the lessons the client has open, their text kept as the client edits it
// (whole, or a range at a time), with what the checker found in each version.
#ifndef PILOT_LSP_DOCUMENT_H
#define PILOT_LSP_DOCUMENT_H

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"
#include "check/mentions.h"
#include "lsp/positions.h"

namespace pilot::lsp {

// A lesson larger than this is not checked, and the client is told so: it is forty times the
// largest lesson of the examples' kind a teacher would type (10,000 lines of some 20 bytes),
// and checking it again at every keystroke would make the editor wait.
constexpr size_t MAX_DOCUMENT_BYTES = 8 * 1024 * 1024;

struct document {
  std::string uri;
  int64_t version = 0;
  std::string text;
  line_index lines;

  // What the checker found, for the version `checked` (-1: not yet checked).
  int64_t checked = -1;
  check::check_result result;
  // The labels and variables it names, for the version `surveyed` (-1: not yet read).
  int64_t surveyed = -1;
  std::vector<check::mention> mentions;
  int64_t published = -1;  // the version whose diagnostics the client has
  bool refused = false;    // too large to check; the client has been told

  // A fresh version of the text, from the client.
  void set_text(std::string new_text, int64_t new_version);
  bool too_large() const { return text.size() > MAX_DOCUMENT_BYTES; }
  // The name the findings give the lesson: the last part of its URI.
  std::string file_name() const;
};

// One change of textDocument/didChange: its range's text replaced by `text`, or, without a
// range, the whole text.
struct text_change {
  bool has_range = false;
  text_position start, end;
  std::string text;
};

// Applies the changes in order; the document then has `version`.
void apply_changes(document& doc, const std::vector<text_change>& changes, int64_t version,
                   position_encoding encoding);

// What the checker finds in the document's version, and what it names, when not known yet.
// A document too large to check has no findings and names nothing.
void check_document(document& doc, const check::check_options& options);
void survey_document(document& doc);

using document_store = std::map<std::string, document>;

}  // namespace pilot::lsp

#endif  // PILOT_LSP_DOCUMENT_H
