// src/lsp/diagnostics.h: the lesson's diagnostics (src/assist/diagnostics.h) as the
// protocol's publishDiagnostics.
#ifndef PILOT_LSP_DIAGNOSTICS_H
#define PILOT_LSP_DIAGNOSTICS_H

#include <string>

#include "assist/diagnostics.h"
#include "lsp/document.h"
#include "lsp/protocol.h"

namespace pilot::lsp {

// One diagnostic: its place, its severity, its rule as the code, its message with the notes
// on lines of their own (the one text every client shows), and the notes as related
// information too, for a client that can go to their places.
json diagnostic_json(const document& doc, const assist::diagnostic& d,
                     const client_options& client);

// The parameters of textDocument/publishDiagnostics for the document as it is.
json diagnostics_params(const document& doc, const client_options& client);

// The whole notification with those parameters, written as JSON text directly: the same
// message as diagnostics_params makes (a test holds them together), at a fraction of the
// cost, for a lesson of thousands of findings is published after every edit.
std::string diagnostics_message(const document& doc, const client_options& client);

}  // namespace pilot::lsp

#endif  // PILOT_LSP_DIAGNOSTICS_H
