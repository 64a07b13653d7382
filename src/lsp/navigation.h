// src/lsp/navigation.h: moving around a lesson: from a label's use to its label line, from a
// variable to the lines that create it, every use of either, and the labels as an outline.
// The document must have been surveyed (survey_document).
#ifndef PILOT_LSP_NAVIGATION_H
#define PILOT_LSP_NAVIGATION_H

#include "lsp/document.h"
#include "lsp/protocol.h"

namespace pilot::lsp {

// textDocument/definition: the label line a J: or U: reaches (the first of its name), or the
// C: and A: lines that create a variable; null where the cursor names nothing defined.
json find_definition(const document& doc, text_position position, const client_options& client);

// textDocument/references: every mention of the label or variable under the cursor; with
// `with_declaration` false, without the label lines and the lines that create the variable.
json find_references(const document& doc, text_position position, bool with_declaration,
                     const client_options& client);

// textDocument/documentSymbol: every label line, from it to the line before the next, routines
// (labels some U: reaches) marked as such.
json outline(const document& doc, const client_options& client);

}  // namespace pilot::lsp

#endif  // PILOT_LSP_NAVIGATION_H
