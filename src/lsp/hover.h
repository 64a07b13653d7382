// src/lsp/hover.h: what the cursor stands on, explained: a label (its line, whether it is a
// routine, how many lines call it or jump to it), a variable (its kind, the lines that create
// it), an instruction's letter or its conditioner (the guide's line), a finding (the guide's
// explanation of its rule). The document must have been checked and surveyed.
#ifndef PILOT_LSP_HOVER_H
#define PILOT_LSP_HOVER_H

#include "lsp/document.h"
#include "lsp/protocol.h"

namespace pilot::lsp {

// textDocument/hover; null where there is nothing to say.
json hover_at(const document& doc, text_position position, const client_options& client);

}  // namespace pilot::lsp

#endif  // PILOT_LSP_HOVER_H
