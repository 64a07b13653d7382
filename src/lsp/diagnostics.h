// src/lsp/diagnostics.h: the checker's findings as the protocol's diagnostics.
#ifndef PILOT_LSP_DIAGNOSTICS_H
#define PILOT_LSP_DIAGNOSTICS_H

#include "check/finding.h"
#include "lsp/document.h"
#include "lsp/protocol.h"

namespace pilot::lsp {

// One finding: its place, its severity, its rule as the code, its message, and its notes as
// related information (or, for a client without it, as lines of the message).
json diagnostic_of(const document& doc, const check::finding& f, const client_options& client);

// The parameters of textDocument/publishDiagnostics for the document's checked version; a
// lesson the checker refuses gets one diagnostic that says why.
json diagnostics_params(const document& doc, const client_options& client);

}  // namespace pilot::lsp

#endif  // PILOT_LSP_DIAGNOSTICS_H
