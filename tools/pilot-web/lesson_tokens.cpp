// tools/pilot-web/lesson_tokens.cpp: the parts of a lesson's lines, for the editor's colours.
#include "lesson_tokens.h"

#include <algorithm>

#include "base/byte_source.h"
#include "base/line_splitter.h"
#include "base/statement.h"
#include "check/mentions.h"

namespace pilot::web {

namespace {

// The statement cut's parts of one line pilot reads.
void statement_tokens(const source_line& line, std::vector<lesson_token>& tokens) {
  statement st = read_statement(line.text);
  auto offset = static_cast<size_t>(line.offset);
  // The statement's pointers point into line.text, so the distance from its start plus the line's
  // own offset gives a byte offset in the whole lesson.
  auto at = [&](const char* p) { return offset + static_cast<size_t>(p - line.text); };
  size_t end = offset + static_cast<size_t>(line.length);
  switch (st.kind) {
    case statement_kind::remark: tokens.push_back({at(st.start), end, token_kind::remark}); break;
    case statement_kind::label: tokens.push_back({at(st.start), end, token_kind::label}); break;
    case statement_kind::continuation:
      tokens.push_back({at(st.start), at(st.start) + 1, token_kind::letter});
      break;
    case statement_kind::instruction: {
      tokens.push_back({at(st.start), at(st.operand), token_kind::letter});
      if (!st.parts.has_colon) break;
      // The text begins just behind the colon, so one byte back is the colon itself; this holds
      // only after the has_colon check above.
      const char* colon = st.parts.text - 1;
      if (st.parts.conditioner != conditioner_kind::none)
        tokens.push_back({at(st.operand), at(colon), token_kind::conditioner});
      // An M: with nothing behind its colon gets no keywords token, which would be empty.
      if (st.letter == 'M' && *st.parts.text != '\0')
        tokens.push_back({at(st.parts.text), end, token_kind::keywords});
      break;
    }
    default: break;
  }
}

token_kind mention_token(check::mention_kind kind) {
  switch (kind) {
    case check::mention_kind::label_line: return token_kind::label;
    case check::mention_kind::jump:
    case check::mention_kind::use: return token_kind::label_use;
    case check::mention_kind::compute_target:
    case check::mention_kind::accept_target: return token_kind::variable_set;
    default: return token_kind::variable;
  }
}

}  // namespace

std::vector<lesson_token> lesson_tokens(std::string_view lesson) {
  std::vector<lesson_token> tokens;
  // Where each of the editor's lines starts: mentions are placed by line and byte column.
  std::vector<size_t> line_starts{0};
  // "R:a\nE:" gives the starts 0 and 4; a line feed at the very end adds a start equal to the
  // lesson's size.
  for (size_t i = 0; i < lesson.size(); i++)
    if (lesson[i] == '\n') line_starts.push_back(i + 1);
  {
    memory_source source(lesson);
    line_splitter splitter(source);
    source_line line;
    while (splitter.next(line)) statement_tokens(line, tokens);
  }
  for (const check::mention& m : check::find_mentions(lesson)) {
    // A label line is a token of its statement already.
    if (m.kind == check::mention_kind::label_line) continue;
    if (m.line < 1 || static_cast<size_t>(m.line) > line_starts.size()) continue;
    size_t start = line_starts[static_cast<size_t>(m.line - 1)] + static_cast<size_t>(m.column - 1);
    tokens.push_back({start, std::min(start + static_cast<size_t>(m.length), lesson.size()),
                      mention_token(m.kind)});
  }
  // Statement tokens were pushed before the mentions, and a stable sort keeps that order where two
  // start at the same byte.
  std::stable_sort(tokens.begin(), tokens.end(),
                   [](const lesson_token& a, const lesson_token& b) { return a.start < b.start; });
  return tokens;
}

// Sorts the pointers, not the numbers, so one pass over the text serves them all and each result
// lands in its caller's own variable; the order of `offsets` itself changes.
void to_utf16_offsets(std::string_view text, std::vector<size_t*>& offsets) {
  std::sort(offsets.begin(), offsets.end(), [](size_t* a, size_t* b) { return *a < *b; });
  size_t byte = 0;
  size_t units = 0;
  for (size_t* offset : offsets) {
    // An offset past the end counts as the end of the text.
    size_t wanted = std::min(*offset, text.size());
    for (; byte < wanted; byte++) {
      auto c = static_cast<unsigned char>(text[byte]);
      // Only a sequence's first byte counts: two bytes for "é" add 1 and four for an emoji add 2,
      // so byte 6 behind both becomes 3.
      if ((c & 0xC0) != 0x80) units += (c & 0xF8) == 0xF0 ? 2 : 1;  // a sequence of four: a pair
    }
    *offset = units;
  }
}

}  // namespace pilot::web
