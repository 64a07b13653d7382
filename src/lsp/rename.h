// src/lsp/rename.h: a label or a variable renamed everywhere the lesson names it, or refused
// with the reason when the dialect cannot hold the new name. The document must have been
// surveyed.
#ifndef PILOT_LSP_RENAME_H
#define PILOT_LSP_RENAME_H

#include <string>

#include "lsp/document.h"
#include "lsp/protocol.h"

namespace pilot::lsp {

// textDocument/prepareRename: the name under the cursor and its range; refused where the
// cursor names no label or variable.
reply prepare_rename(const document& doc, text_position position, const client_options& client);

// textDocument/rename: a workspace edit that gives every mention the new name. A label's new
// name may leave out its "*", and a variable's its sigil.
reply rename_at(const document& doc, text_position position, const std::string& new_name,
                const client_options& client);

}  // namespace pilot::lsp

#endif  // PILOT_LSP_RENAME_H
