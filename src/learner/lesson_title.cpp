// src/learner/lesson_title.cpp: a lesson's first remark with text, read by the line rules and
// the statement cut.
#include "learner/lesson_title.h"

#include "base/byte_source.h"
#include "base/char_class.h"
#include "base/line_splitter.h"
#include "base/statement.h"

namespace pilot {

std::string lesson_title(std::string_view lesson) {
  memory_source source(lesson);
  line_splitter reader(source);
  source_line line;
  while (reader.next(line)) {
    statement st = read_statement(line.text);
    if (st.kind != statement_kind::remark) continue;
    std::string_view text = st.operand;
    if (!text.empty() && text[0] == ':') text.remove_prefix(1);
    while (!text.empty() && is_blank(static_cast<unsigned char>(text.front())))
      text.remove_prefix(1);
    while (!text.empty() && is_blank(static_cast<unsigned char>(text.back())))
      text.remove_suffix(1);
    if (!text.empty()) return std::string(text);
  }
  return "";
}

}  // namespace pilot
