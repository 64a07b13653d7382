// src/lsp/document.h: the lessons the client has open: each a lesson of the editors' part
// (src/assist/lesson.h) with its URI, its version, and what the client has been told of it.
#ifndef PILOT_LSP_DOCUMENT_H
#define PILOT_LSP_DOCUMENT_H

#include <cstdint>
#include <map>
#include <string>

#include "assist/lesson.h"

namespace pilot::lsp {

struct document {
  explicit document(const std::string& document_uri)
      : uri(document_uri), lesson(file_name_of(document_uri)) {}

  std::string uri;
  int64_t version = 0;
  assist::lesson lesson;
  int64_t published = -1;  // the version whose diagnostics the client has
  bool refused = false;    // too large to check; the client has been told

  // The name the findings give a lesson: the last part of its URI, its escapes decoded.
  static std::string file_name_of(const std::string& uri);
};

using document_store = std::map<std::string, document>;

}  // namespace pilot::lsp

#endif  // PILOT_LSP_DOCUMENT_H
