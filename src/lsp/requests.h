// src/lsp/requests.h: the requests about an open lesson, each read from its parameters,
// answered by the editors' part (src/assist/) and written as the protocol's JSON: one table
// from method to handler.
#ifndef PILOT_LSP_REQUESTS_H
#define PILOT_LSP_REQUESTS_H

#include "lsp/document.h"
#include "lsp/protocol.h"

namespace pilot::lsp {

using request_handler = reply (*)(const document& doc, const json& params,
                                  const client_options& client);

struct request_route {
  const char* method;
  request_handler run;
};

// The types and modifiers of the semantic tokens, for the capabilities.
json semantic_tokens_legend();

// The route of a method about a document ("textDocument/hover"), or null.
const request_route* find_route(const std::string& method);

}  // namespace pilot::lsp

#endif  // PILOT_LSP_REQUESTS_H
