// src/lsp/completion.cpp: labels, variables and letters offered with the range they replace.
#include "lsp/completion.h"

#include <map>
#include <string>

#include "base/char_class.h"
#include "base/statement.h"
#include "check/guide.h"
#include "lsp/line_at.h"
#include "lsp/places.h"

namespace pilot::lsp {

namespace {

// Builds the completion list for a cursor from the line it stands in and the names in
// `doc.mentions`. `complete_at` reads the line as a statement and picks at most one source:
// letters at the line's start, labels in the text of a `J` or `U` instruction, or variables after
// a sigil. Each `add_` function then pushes items whose edit replaces the text from a given byte
// up to the cursor. The mentions are used as they are, so they must be up to date with the text.
constexpr int KIND_FUNCTION = 3;  // a routine
constexpr int KIND_VARIABLE = 6;
constexpr int KIND_KEYWORD = 14;    // an instruction letter
constexpr int KIND_REFERENCE = 18;  // a label
constexpr const char LETTERS[] = "TAMCJUER";

// The range of pilot's line `at.line` from byte `from` to the cursor.
json range_to_cursor(const document& doc, const line_at& at, int from,
                     const client_options& client) {
  // `from` and `at.index` count from the start of pilot's line, so that line's own column is added
  // to both: column 5 and `from` 2 give column 7.
  int column = at.line.column + from;
  return place_range(doc, at.line.physical, column, at.line.column + at.index, client.encoding);
}

// `text` is both what the client filters by and what it inserts, so what was typed in the range is
// matched against what would replace it.
json item(std::string label, int kind, std::string detail, json range, std::string text) {
  return json{{"label", std::move(label)},
              {"kind", kind},
              {"detail", std::move(detail)},
              {"filterText", text},
              {"textEdit", json{{"range", std::move(range)}, {"newText", text}}}};
}

void add_letters(const document& doc, const line_at& at, int from, const client_options& client,
                 json& items) {
  for (const char* letter = LETTERS; *letter != '\0'; letter++) {
    std::string text = std::string(1, *letter) + ":";
    items.push_back(item(text, KIND_KEYWORD, check::instruction_summary(*letter),
                         range_to_cursor(doc, at, from, client), text));
  }
}

void add_labels(const document& doc, const line_at& at, int from, const client_options& client,
                json& items) {
  // The names used are gathered in a pass of their own, so that a label line that comes before its
  // first call is still shown as a routine.
  std::map<std::string, bool> routines;
  for (const check::mention& m : doc.mentions) {
    if (m.kind == check::mention_kind::use) routines[m.name] = true;
  }
  std::map<std::string, bool> offered;
  for (const check::mention& m : doc.mentions) {
    // `emplace` fails for a name already offered, so a label named on several lines appears once,
    // with the line of its first mention.
    if (m.kind != check::mention_kind::label_line || !offered.emplace(m.name, true).second)
      continue;
    bool routine = routines.count(m.name) != 0;
    std::string detail =
        std::string(routine ? "routine" : "label") + ", line " + std::to_string(m.line);
    items.push_back(item(m.name, routine ? KIND_FUNCTION : KIND_REFERENCE, detail,
                         range_to_cursor(doc, at, from, client), " " + m.name));
  }
}

void add_variables(const document& doc, const line_at& at, int from, char sigil,
                   const client_options& client, json& items) {
  // `emplace` keeps the first entry for a name, so later creations do not change the line shown.
  // The map also puts the items in order of name.
  std::map<std::string, line_no> created;  // name: the first line that creates it
  for (const check::mention& m : doc.mentions) {
    if (check::is_creation(m.kind) && m.name[0] == sigil) created.emplace(m.name, m.line);
  }
  for (const auto& [name, line] : created) {
    std::string detail = std::string(sigil == '#' ? "number" : "text") +
                         " variable, created on line " + std::to_string(line);
    items.push_back(
        item(name, KIND_VARIABLE, detail, range_to_cursor(doc, at, from, client), name));
  }
}

}  // namespace

// The order of the cases matters: the place of the letter is tested before the kind of statement,
// and labels before variables, since a `J` or `U` instruction would also pass the last test.
json complete_at(const document& doc, text_position position, const client_options& client) {
  json items = json::array();
  line_at at = read_line_at(doc, position, client.encoding);
  // A cursor past the end of pilot's line gets an empty list, and the reads of `text` below stay
  // within the line.
  if (at.found && at.index <= at.line.length) {
    const char* text = at.line.text;
    int cursor = at.index;
    statement st = read_statement(text);
    int letter = static_cast<int>(st.start - text);
    // The start of a line: blanks, perhaps a letter being typed.
    if (cursor <= letter ||
        (cursor == letter + 1 && st.kind != statement_kind::empty &&
         is_name_char(static_cast<unsigned char>(text[letter])) && text[cursor] == '\0')) {
      // Among the leading blanks the range is empty at the cursor. With a letter at 2 and the
      // cursor at 3, it runs from 2 to 3, so the typed letter is replaced.
      add_letters(doc, at, letter < cursor ? letter : cursor, client, items);
    } else if (st.kind == statement_kind::instruction && (st.letter == 'J' || st.letter == 'U') &&
               st.parts.has_colon && cursor >= static_cast<int>(st.parts.text - text)) {
      add_labels(doc, at, static_cast<int>(st.parts.text - text), client, items);
    } else if (st.kind == statement_kind::instruction || st.kind == statement_kind::continuation) {
      // Goes back over the name typed so far to its sigil. In "T: $na" with the cursor at 6,
      // `from` stops at 4, and the range starts at 3 so that the "$" is replaced along with the
      // name.
      int from = cursor;
      while (from > 0 && is_name_char(static_cast<unsigned char>(text[from - 1]))) from--;
      if (from > 0 && is_sigil(static_cast<unsigned char>(text[from - 1]))) {
        add_variables(doc, at, from - 1, text[from - 1], client, items);
      }
    }
  }
  // A false `isIncomplete` tells the client that it may narrow this list itself as typing goes on.
  return json{{"isIncomplete", false}, {"items", std::move(items)}};
}

}  // namespace pilot::lsp
