// src/lsp/protocol.h: the pieces of the protocol every handler uses: JSON values, the error
// codes, what the client said it can show, and a handler's reply.
#ifndef PILOT_LSP_PROTOCOL_H
#define PILOT_LSP_PROTOCOL_H

#include <nlohmann/json.hpp>
#include <string>

#include "assist/positions.h"

namespace pilot::lsp {

using json = nlohmann::json;
using assist::position_encoding;
using assist::text_position;
using assist::text_range;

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
  // Said to the user beside a result (window/showMessage): why a rename was refused, which
  // clients show more plainly than an error's message, with its code in front of it.
  std::string notice;
};
inline reply answered(json result) { return reply{std::move(result), 0, {}, {}}; }
inline reply failed(int code, std::string message) {
  return reply{json(), code, std::move(message), {}};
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
inline json range_json(const text_range& range) {
  return json{{"start", position_json(range.start)}, {"end", position_json(range.end)}};
}
inline json edit_json(const assist::text_edit& edit) {
  return json{{"range", range_json(edit.range)}, {"newText", edit.new_text}};
}

}  // namespace pilot::lsp

#endif  // PILOT_LSP_PROTOCOL_H
