// tools/pilot-web/lesson_tokens.h: the parts of a lesson's lines that the playground's editor
// colours, by the library's own reading: base's statement cut of each line pilot reads (the
// instruction letter, the conditioner, a keyword list, a remark, a label line) and the
// checker's mentions (the labels a jump names, the variables a line creates or reads).
#ifndef PILOT_WEB_LESSON_TOKENS_H
#define PILOT_WEB_LESSON_TOKENS_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pilot::web {

// The kinds, in the order the page's editor (web/page/editor.js, TOKEN_KINDS) names them.
enum class token_kind : int32_t {
  letter,        // an instruction's letter, and the colon of a continuation line
  conditioner,   // Y, N or a relation in parentheses, up to the colon
  label,         // a label line: the label it defines
  label_use,     // the label a J: or U: names
  variable_set,  // a variable a C: or an A: gives a value
  variable,      // a variable read
  keywords,      // the keywords of an M:
  remark,        // an R: line
};

struct lesson_token {
  size_t start = 0;  // byte offsets in the lesson, `end` just behind the token
  size_t end = 0;
  token_kind kind = token_kind::letter;
};

// The tokens of `lesson`, by their start (a variable in an M:'s keywords comes behind the
// keywords that hold it).
std::vector<lesson_token> lesson_tokens(std::string_view lesson);

// Each offset of `offsets` (in bytes of `text`, which is UTF-8) replaced by the offset in
// UTF-16 code units, as the page's editor counts its text.
void to_utf16_offsets(std::string_view text, std::vector<size_t*>& offsets);

}  // namespace pilot::web

#endif  // PILOT_WEB_LESSON_TOKENS_H
