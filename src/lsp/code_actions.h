// src/lsp/code_actions.h: the checker's fixes as code actions: each on its diagnostic, and
// every safe one at once (source.fixAll). The document must have been checked.
#ifndef PILOT_LSP_CODE_ACTIONS_H
#define PILOT_LSP_CODE_ACTIONS_H

#include "check/finding.h"
#include "lsp/document.h"
#include "lsp/protocol.h"

namespace pilot::lsp {

// Whether a fix may be applied with all the others without a look: one that guesses what
// was meant (the label a jump to a missing one probably meant) is offered only on its own.
bool is_safe_fix(const check::finding& f);

// textDocument/codeAction for `params` (its range and its context's `only`).
json code_actions(const document& doc, const json& params, const client_options& client);

}  // namespace pilot::lsp

#endif  // PILOT_LSP_CODE_ACTIONS_H
