// src/lsp/line_at.h: the line of the document at a client's position, as pilot reads it (the
// checker's reader, src/check/line_splitter.h), and the cursor's place in it.
#ifndef PILOT_LSP_LINE_AT_H
#define PILOT_LSP_LINE_AT_H

#include "base/line_splitter.h"
#include "lsp/document.h"

namespace pilot::lsp {

struct line_at {
  source_line line;  // the piece of the editor's line that holds the cursor
  int index = 0;     // the cursor's place in line.text: the character it stands before
  bool found = false;
};

line_at read_line_at(const document& doc, text_position position, position_encoding encoding);

}  // namespace pilot::lsp

#endif  // PILOT_LSP_LINE_AT_H
