// src/assist/completion.cpp: labels, variables and letters offered with the range they replace.
#include "assist/completion.h"

#include <map>

#include "assist/line_at.h"
#include "assist/places.h"
#include "base/char_class.h"
#include "base/statement.h"
#include "check/guide.h"

namespace pilot::assist {

namespace {

struct completing {
  const lesson& l;
  const line_at& at;
  position_encoding encoding;
  std::vector<completion_item>& items;

  // The range of pilot's line from byte `from` to the cursor.
  text_range to_cursor(int from) const {
    return place_range(l, at.line.physical, at.line.column + from, at.line.column + at.index,
                       encoding);
  }
  void add(std::string label, completion_kind kind, std::string detail, int from, std::string text,
           std::string filter) {
    items.push_back(completion_item{std::move(label), kind, std::move(detail), std::move(filter),
                                    text_edit{to_cursor(from), std::move(text)}});
  }

  void letters(int from) {
    for (const statement_letter& letter : STATEMENT_LETTERS) {
      std::string text = std::string(1, letter.letter) + ":";
      add(text, completion_kind::letter, check::instruction_summary(letter.letter), from, text,
          text);
    }
  }

  // After a jump's colon at `from`: the text there is a blank and the label's name.
  void labels(int from) {
    // Behind the blank, the edit leaves it be; right behind the colon, it writes it.
    const char* text = at.line.text;
    bool blank_there = at.index > from && is_blank(static_cast<unsigned char>(text[from]));
    int start = blank_there ? from + 1 : from;
    // Behind a "*" already typed, the edit leaves it be too: editors that find the word being
    // typed by its letters (Vim's ALE, Neovim's omnifunc) take the star for none of it.
    bool star_typed = blank_there && at.index > start && text[start] == '*';
    std::map<std::string, bool> routines;
    for (const check::mention& m : l.mentions()) {
      if (m.kind == check::mention_kind::use) routines[m.name] = true;
    }
    std::map<std::string, bool> offered;
    for (const check::mention& m : l.mentions()) {
      if (m.kind != check::mention_kind::label_line || !offered.emplace(m.name, true).second)
        continue;
      bool routine = routines.count(m.name) != 0;
      std::string detail =
          std::string(routine ? "routine" : "label") + ", line " + std::to_string(m.line);
      completion_kind kind = routine ? completion_kind::routine : completion_kind::label;
      if (star_typed && m.name[0] == '*') {
        add(m.name, kind, detail, start + 1, m.name.substr(1), m.name.substr(1));
      } else {
        add(m.name, kind, detail, start, blank_there ? m.name : " " + m.name, m.name);
      }
    }
  }

  void variables(int from, char sigil) {
    std::map<std::string, line_no> created;  // name: the first line that creates it
    for (const check::mention& m : l.mentions()) {
      if (check::is_creation(m.kind) && m.name[0] == sigil) created.emplace(m.name, m.line);
    }
    for (const auto& [name, line] : created) {
      std::string detail = std::string(sigil == '#' ? "number" : "text") +
                           " variable, created on line " + std::to_string(line);
      add(name, completion_kind::variable, detail, from, name, name);
    }
  }
};

}  // namespace

std::vector<completion_item> complete_at(const lesson& l, text_position position,
                                         position_encoding encoding) {
  std::vector<completion_item> items;
  line_at at = read_line_at(l, position, encoding);
  if (!at.found || at.index > at.line.length) return items;
  completing c{l, at, encoding, items};
  const char* text = at.line.text;
  int cursor = at.index;
  statement st = read_statement(text);
  int letter = static_cast<int>(st.start - text);
  // The start of a line: blanks, perhaps a letter being typed.
  if (cursor <= letter ||
      (cursor == letter + 1 && st.kind != statement_kind::empty &&
       is_name_char(static_cast<unsigned char>(text[letter])) && text[cursor] == '\0')) {
    c.letters(letter < cursor ? letter : cursor);
  } else if (st.kind == statement_kind::instruction && (st.letter == 'J' || st.letter == 'U') &&
             st.parts.has_colon && cursor >= static_cast<int>(st.parts.text - text)) {
    c.labels(static_cast<int>(st.parts.text - text));
  } else if (st.kind == statement_kind::instruction || st.kind == statement_kind::continuation) {
    int from = cursor;
    while (from > 0 && is_name_char(static_cast<unsigned char>(text[from - 1]))) from--;
    if (from > 0 && is_sigil(static_cast<unsigned char>(text[from - 1]))) {
      c.variables(from - 1, text[from - 1]);
    }
  }
  return items;
}

}  // namespace pilot::assist
