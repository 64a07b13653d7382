// src/assist/rename.cpp: new names checked against what a label or a variable can be.
#include "assist/rename.h"

#include <map>

#include "assist/places.h"
#include "base/char_class.h"
#include "base/limits.h"
#include "check/wording.h"

namespace pilot::assist {

namespace {

// Answers an editor that wants to rename the label or variable under its cursor: first whether
// there is one and where its name stands, then the edits that change each mention of it. Both
// answers start from the mention at the cursor and refuse with the same sentence when there is
// none. A new name is completed with its leading sign, checked for its form, compared with the
// lesson's other names and measured against the line length. The edits are built only after the
// last check, so a refusal carries none. The lesson itself is only read, and applying the edits is
// left to the caller.
constexpr const char* NOTHING_HERE =
    "there is nothing to rename here: put the cursor on a label or a variable";
// Pilot reads a longer line as two; a rename must not make one.
constexpr int MAX_RENAMED_LINE_CHARS = MAX_LINE_CHARS - 1;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Why `name` cannot be the variable that `old_name` was, or empty.
std::string variable_problem(const std::string& old_name, const std::string& name) {
  // `name` comes here with a sigil in front, so one character means a sigil alone. This test goes
  // first because name[1] is read further down.
  if (name.size() == 1) return "a variable needs a name after its `" + name + "`";
  if (name[0] != old_name[0]) {
    return check::quoted(old_name) + " holds " + (old_name[0] == '$' ? "a text" : "a number") +
           ", and a rename keeps that: its new name begins with `" + old_name.substr(0, 1) +
           "` too";
  }
  for (size_t i = 1; i < name.size(); i++) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    // Tested ahead of the name characters so that a blank gets its own reason.
    if (is_blank(c))
      return "a variable's name holds no blanks: in a text, pilot ends the name at the first blank";
    if (!is_name_char(c)) {
      return check::quoted(name) +
             " cannot be named in a text: a name is `$` or `#` followed by letters, digits and `_`";
    }
  }
  if (is_digit(name[1])) {
    return check::quoted(name) +
           " reads as a price or a number in a text, not as a variable: begin it with a letter or "
           "`_`";
  }
  // The sigil counts towards the limit: with a limit of 19, 18 characters may follow the `$` or
  // `#`.
  if (name.size() > static_cast<size_t>(MAX_NAME_CHARS)) {
    return check::quoted(name) + " is too long: a variable's name has at most " +
           std::to_string(MAX_NAME_CHARS) + " characters, its `" + name.substr(0, 1) + "` included";
  }
  return {};
}

// Why `name` cannot be a label's name, or empty.
std::string label_problem(const std::string& name) {
  if (name.size() == 1) return "a label needs a name after its `*`";
  for (char ch : name) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (is_blank(c)) {
      return "a label holds no blanks here: every character of a label line is its name, so a "
             "blank is easily "
             "missed in a jump";
    }
    // A tab has been refused as a blank by now. Bytes from 0x80 up pass, so a label may hold
    // accented letters. Its length is not judged here but by the line it makes, in rename_at.
    if (c < 0x20 || c == 0x7F) return "a label holds no control characters";
  }
  return {};
}

}  // namespace

rename_place prepare_rename(const lesson& l, text_position position, position_encoding encoding) {
  rename_place p;
  const check::mention* at = mention_at(l, position, encoding);
  if (at == nullptr) {
    p.refusal = NOTHING_HERE;
    return p;
  }
  p.ok = true;
  p.range = mention_range(l, *at, encoding);
  p.name = written_name(*at);
  return p;
}

rename_edits rename_at(const lesson& l, text_position position, const std::string& new_name,
                       position_encoding encoding) {
  rename_edits r;
  // `ok` stays false and `edits` is still empty wherever this is called.
  auto refuse = [&r](std::string why) {
    r.refusal = std::move(why);
    return r;
  };
  const check::mention* at = mention_at(l, position, encoding);
  if (at == nullptr) return refuse(NOTHING_HERE);
  bool label = check::is_label_mention(at->kind);
  std::string old_written = written_name(*at);
  std::string name = new_name;
  if (name.empty()) return refuse("the new name is empty");
  if (label && name[0] != '*') name = "*" + name;
  // A variable's bare name takes the old sigil: NAME for $NOM becomes $NAME. A sigil that was
  // typed is kept, even a different one, so that variable_problem can refuse the change of type.
  if (!label && !is_sigil(static_cast<unsigned char>(name[0])))
    name = old_written.substr(0, 1) + name;
  std::string problem = label ? label_problem(name) : variable_problem(old_written, name);
  if (!problem.empty()) return refuse(problem);
  // The new name must be no other label's or variable's, nor make a line too long for pilot.
  std::map<line_no, int> growth;
  // One pass finds clashes and adds up how much each line grows. Names are compared with their
  // sigil, so #NAME does not clash with $NAME, and mentions of the renamed target itself are no
  // clash. Two mentions of $A on a line, renamed to $ABC, add 2 + 2 = 4 bytes; a shorter name
  // gives a negative sum.
  for (const check::mention& m : l.mentions()) {
    if (check::is_label_mention(m.kind) == label && written_name(m) == name &&
        !same_target(m, *at)) {
      return refuse(check::quoted(name) + " is already " + (label ? "a label" : "a variable") +
                    " of this lesson, on line " + std::to_string(m.line));
    }
    if (same_target(m, *at)) growth[m.line] += static_cast<int>(name.size()) - m.length;
  }
  const std::string& text = l.text();
  for (const auto& [line, added] : growth) {
    size_t start = l.lines().offset_of_place(text, line, 1);
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start && text[end - 1] == '\r') end--;
    int length = static_cast<int>(end - start);
    // Refuses only when the rename itself takes the line over the limit; a line that was too long
    // before does not block it. For "*A" renamed to a name of 301 bytes, length is 2 and added
    // 299, and 301 is over 254.
    if (length <= MAX_RENAMED_LINE_CHARS && length + added > MAX_RENAMED_LINE_CHARS) {
      return refuse("line " + std::to_string(line) + " would be longer than " +
                    std::to_string(MAX_RENAMED_LINE_CHARS) +
                    " characters, which pilot reads as two lines");
    }
  }
  // The ranges all refer to the text before the rename, so whoever applies the edits one by one
  // must start from the last.
  for (const check::mention& m : l.mentions()) {
    if (same_target(m, *at)) r.edits.push_back(text_edit{mention_range(l, m, encoding), name});
  }
  r.ok = true;
  return r;
}

}  // namespace pilot::assist
