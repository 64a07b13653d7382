// src/check/text_checks.cpp: the rules of texts that pilot expands: their references.
#include "check/text_checks.h"

#include "base/char_class.h"
#include "base/errors.h"
#include "base/scanner.h"
#include "check/references.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

// The name of a reference and where it stands.
struct reference {
  // The name keeps its sign: `$5` is two characters here, and `$` alone is a name of one.
  std::string name;
  int column;
  int width() const { return static_cast<int>(name.size()); }
};

// Runs before the other rules: a name this long stands for no variable, so true ends the checks of
// this reference. The limit counts the sign along with the letters.
bool rule_long_reference(line_report& report, const reference& r) {
  if (r.name.size() <= static_cast<size_t>(MAX_NAME_CHARS)) return false;
  report.add(rule_id::long_reference, r.column, r.width(),
             quoted(r.name) + " is longer than " + std::to_string(MAX_NAME_CHARS) +
                 " characters, so it names no variable: pilot reports it as undefined");
  return true;
}

bool rule_sigil_text(line_report& report, const reference& r) {
  // Takes a sign standing alone, or one followed by a digit, as in `$5`. The size is tested first,
  // so name[1] is read only when something follows the sign.
  if (r.name.size() != 1 && !(r.name[1] >= '0' && r.name[1] <= '9')) return false;
  finding* f = report.add(rule_id::sigil_text, r.column, r.width(),
                          "pilot reads " + quoted(r.name) +
                              " as a variable and reports it as undefined: nothing of this line "
                              "takes effect");
  report.note_here(f, r.column,
                   "every `$` and `#` in a text begins a variable; write the word instead, as "
                   "in `5 dollars` or `number 1`");
  return true;
}

void rule_undefined_reference(line_report& report, const lesson_context& ctx, const reference& r) {
  finding* f =
      report.add(rule_id::undefined_variable, r.column, r.width(),
                 "no `C:` or `A:` of this lesson creates " + quoted(r.name) + ": pilot reports " +
                     pilot_message(ERR_UNDEFINED_VARIABLE, r.name) + " here");
  std::string similar = ctx.similar_variable(r.name);
  if (!similar.empty()) report.note_here(f, r.column, "did you mean " + quoted(similar) + "?");
}

// A reference that stops short of a variable the lesson names with a character a text does
// not read in a name (`$ÉLÈVE` read as `$`): false when the word there names no such variable.
bool rule_name_cut_short(line_report& report, const lesson_context& ctx, const reference& r,
                         const char* at) {
  // `at` points into the whole text, so `end` is the first byte the reference did not take. At the
  // end of the text, or before a byte that cannot belong to a word, nothing was cut short.
  const char* end = at + r.name.size();
  if (*end == '\0' || is_name_char(static_cast<unsigned char>(*end)) ||
      !is_word_char(static_cast<unsigned char>(*end))) {
    return false;
  }
  // Lengths are in bytes: in UTF-8 `$ÉLÈVE` is read as `$`, one byte, and the word grows to eight.
  size_t word = r.name.size();
  while (word < MAX_TOKEN_CHARS && is_word_char(static_cast<unsigned char>(at[word]))) word++;
  // The longest candidate goes first, then one byte less each time, down to one byte more than the
  // name read. Word characters that merely follow a variable's name therefore do not hide it.
  for (; word > r.name.size(); word--) {
    std::string meant(at, word);
    if (!ctx.variables.is_created(meant)) continue;
    // The short name may itself be a variable, in which case pilot types its value and reports no
    // error; the message has to tell the two outcomes apart.
    bool created = ctx.variables.is_created(r.name);
    report.add(rule_id::name_characters, r.column, static_cast<int>(word),
               "a text reads " + quoted(meant) + " as " + quoted(r.name) +
                   ", since it reads a name only as far as its letters from A to Z, digits and "
                   "`_`: " +
                   (created ? "pilot types the value of " + quoted(r.name)
                            : "pilot reports " + pilot_message(ERR_UNDEFINED_VARIABLE, r.name)) +
                   " here, not the value of " + quoted(meant));
    return true;
  }
  return false;
}

}  // namespace

void check_references(line_report& report, const lesson_context& ctx, const char* text,
                      int text_column) {
  each_reference(text, [&](std::string_view name, const char* at) {
    // With the text at column 3 and the sign 6 bytes into it, as in `T:Hello $NAME`, the column is
    // 9.
    reference r{std::string(name), text_column + static_cast<int>(at - text)};
    // The order matters: the cut-short rule comes before the test for a created variable, since
    // `$NOMÉ` read as an existing `$NOM` would otherwise pass unreported.
    if (rule_long_reference(report, r) || rule_name_cut_short(report, ctx, r, at) ||
        ctx.variables.is_created(r.name)) {
      return;
    }
    // One finding per reference: the general message is left for names that do not look like an
    // amount or a number.
    if (!rule_sigil_text(report, r)) rule_undefined_reference(report, ctx, r);
  });
}

}  // namespace pilot::check
