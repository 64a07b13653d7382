// src/lsp/completion.h: what may come next where the cursor is: a label after "J: " or
// "U: ", a variable after "$" or "#", an instruction letter at the start of a line. The
// document must have been surveyed.
#ifndef PILOT_LSP_COMPLETION_H
#define PILOT_LSP_COMPLETION_H

#include "lsp/document.h"
#include "lsp/protocol.h"

namespace pilot::lsp {

// textDocument/completion: a CompletionList; empty where nothing fits.
json complete_at(const document& doc, text_position position, const client_options& client);

}  // namespace pilot::lsp

#endif  // PILOT_LSP_COMPLETION_H
