// src/lsp/protocol.h: the pieces of the protocol every handler uses: JSON values, the error
// codes, what the client said it can show, and a handler's reply.
#ifndef PILOT_LSP_PROTOCOL_H
#define PILOT_LSP_PROTOCOL_H

#include <nlohmann/json.hpp>
#include <string>

#include "lsp/positions.h"

namespace pilot::lsp {

using json = nlohmann::json;

// The error codes of JSON-RPC and of the protocol.
constexpr int PARSE_ERROR = -32700;
constexpr int INVALID_REQUEST = -32600;
constexpr int METHOD_NOT_FOUND = -32601;
constexpr int INVALID_PARAMS = -32602;
constexpr int SERVER_NOT_INITIALIZED = -32002;
constexpr int REQUEST_FAILED = -32803;

// What the client told `initialize` it can take.
struct client_options {
  position_encoding encoding = position_encoding::utf16;
  bool related_information = false;   // notes of a diagnostic as places of their own
  bool markdown = false;              // hover texts in Markdown
  bool hierarchical_symbols = false;  // the outline as a tree of DocumentSymbol
};

// A request's result, or why there is none.
struct reply {
  json result;  // null unless it worked
  int error = 0;
  std::string message;
};
inline reply answered(json result) { return reply{std::move(result), 0, std::string()}; }
inline reply failed(int code, std::string message) {
  return reply{json(), code, std::move(message)};
}

// A member of an object, or null when `value` is no object or has no such member.
inline const json* member(const json& value, const char* name) {
  if (!value.is_object()) return nullptr;
  auto at = value.find(name);
  return at == value.end() ? nullptr : &*at;
}

inline bool read_string(const json& value, const char* name, std::string& out) {
  const json* m = member(value, name);
  if (m == nullptr || !m->is_string()) return false;
  out = m->get<std::string>();
  return true;
}

inline bool read_integer(const json& value, const char* name, int64_t& out) {
  const json* m = member(value, name);
  if (m == nullptr || !m->is_number_integer()) return false;
  out = m->get<int64_t>();
  return true;
}

inline bool read_position(const json& value, text_position& out) {
  return read_integer(value, "line", out.line) && read_integer(value, "character", out.character);
}

inline json position_json(text_position p) {
  return json{{"line", p.line}, {"character", p.character}};
}
inline json range_json(text_position start, text_position end) {
  return json{{"start", position_json(start)}, {"end", position_json(end)}};
}

}  // namespace pilot::lsp

#endif  // PILOT_LSP_PROTOCOL_H
