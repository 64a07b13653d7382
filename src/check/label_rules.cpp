// src/check/label_rules.cpp: the rules of a label line and of the label a J: or U: names.
#include "check/label_rules.h"

#include "base/char_class.h"
#include "base/errors.h"
#include "base/trim.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

// Runs when the jump's name matches a label line exactly, blanks included, and that line is
// indented.
void rule_label_order(line_report& report, const char* text, const std::string& name,
                      const label_def& entry) {
  if (!entry.indented) return;
  // The name starts one character after the colon: in "J:  *A" the text is at column 3 and the
  // name " *A" at column 4. An empty text has no character to step over.
  int name_column = report.column_of(text) + (text[0] == '\0' ? 0 : 1);
  finding* f = report.add(rule_id::label_order, name_column, static_cast<int>(name.size()),
                          "the label line " + quoted(name) +
                              " is indented: pilot finds it only when it has run that line "
                              "before this jump, since a search for a label passes indented "
                              "lines by");
  report.note(f, entry.physical, 1, 1, "the label line");
}

// Notes how the name a jump gives differs from the label line it probably means: blanks
// around it, or case. False when the label line is what to fix (it is indented or ends in a
// blank), true when the jump is.
bool note_how_names_differ(line_report& report, finding* f, const char* text,
                           const std::string& wanted, const label_candidate& c) {
  // Expects a found candidate with a name that is not empty, since front() and back() are called
  // on it below.
  int name_column = report.column_of(text) + (text[0] == '\0' ? 0 : 1);
  auto blank = [](char ch) { return is_blank(static_cast<unsigned char>(ch)); };
  bool label_indented = blank(c.name.front()),
       wanted_indented = !wanted.empty() && blank(wanted.front());
  bool label_trailing = blank(c.name.back()),
       wanted_trailing = !wanted.empty() && blank(wanted.back());
  // The label's own indent is tested first: when both names are indented, the note goes to the
  // label line, as removing its blanks is the better cure.
  if (label_indented) {
    report.note(f, c.physical, 1, 1,
                "the label is here, indented: its name is " + quoted(c.name) + ", blanks included");
  } else if (wanted_indented) {
    report.note_here(f, name_column,
                     "there is more than one blank between the colon and `*`: the blanks after "
                     "the first belong to the name");
  }
  // A blank at the end of both names is no difference, so it gets no note, yet the result is still
  // false because the label line ends in one.
  if (label_trailing && !wanted_trailing) {
    report.note(f, c.physical, c.column, c.char_column,
                "the label is here, with a blank at its end: its name is " + quoted(c.name));
  } else if (wanted_trailing && !label_trailing) {
    report.note_here(f, report.column_of(text),
                     "this line ends in a blank, which belongs to the name");
  }
  if (loose_label_key(wanted) == loose_label_key(c.name)) {
    std::string a(trim_blanks(wanted)), b(trim_blanks(c.name));
    // The star is put back before comparing, so that "ASK" against "*ASK" is not reported as a
    // difference of case, while "ask" against "*ASK" is.
    if (!a.empty() && a[0] != '*') a = "*" + a;
    if (a != b) {
      report.note(f, c.physical, c.column, c.char_column,
                  "the label is written " + quoted(b) + " here: upper and lower case differ");
    }
  }
  return !label_indented && !label_trailing;
}

void rule_label_not_found(line_report& report, lesson_context& lesson, const char* text,
                          const std::string& name) {
  // Adds the finding first, then hangs on it whatever the advisor can tell. Each kind of candidate
  // has its own ending, and a replacement for the jump is offered just when the jump is what to
  // change.
  finding* f =
      report.add(rule_id::label_not_found, report.column_of(text), 0,
                 "no label line is named " + quoted(name) + ": pilot ends the lesson here with " +
                     pilot_message(ERR_LABEL_NOT_FOUND, name));
  // Without a finding there is nothing to attach notes to, so the search for a candidate is
  // skipped.
  if (f == nullptr) return;
  bool missing_blank = text[0] == '*';
  if (missing_blank) {
    report.note_here(f, report.column_of(text),
                     "the name begins one character after the colon, so the `*` is not part of "
                     "it: write a blank between them");
  }
  // For "J:*ASK" the name is "ASK"; the star is restored so that the comparison of names sees what
  // was typed.
  std::string wanted = missing_blank ? "*" + name : name;
  label_candidate c = lesson.labels.candidate(wanted);
  if (!c.found) {
    // The hint about the star is left out when the name holds one, or when the note on the missing
    // blank has already dealt with it.
    if (name.find('*') == std::string::npos && !missing_blank) {
      report.note_here(f, report.column_of(text),
                       "a label's name begins with `*`, as in `J: *NAME`");
    }
    return;
  }
  // Changing the jump would not help here, since pilot does not read as far as the label, so no
  // replacement is offered.
  if (c.after_ctrl_z) {
    report.note(f, c.physical, c.column, c.char_column,
                "the label line " + quoted(c.name) + " is here, after the Ctrl-Z at line " +
                    std::to_string(lesson.facts.ctrl_z_physical) +
                    ", where pilot stops reading the lesson");
    return;
  }
  // The label line holds an instruction as well, so the cure is to split that line, and the jump
  // is left as it is.
  if (c.whole_line) {
    report.note(f, c.physical, c.column, c.char_column,
                "the label line " + quoted(c.name) + " is here: the whole line is its name");
    return;
  }
  if (c.spelling) {
    report.note(f, c.physical, c.column, c.char_column, "did you mean " + quoted(c.name) + "?");
  } else if (!note_how_names_differ(report, f, text, wanted, c)) {
    return;  // the label line is what to fix
  }
  // Rebuilds the line as it would read after the fix: all up to the colon, one blank, then the
  // label's name. "J:*ASK" becomes "J: *ASK". The blank is needed because the name starts one
  // character after the colon.
  std::string fixed(report.line().text, static_cast<size_t>(text - report.line().text));
  fixed += " " + c.name;
  // A label spelt otherwise is a guess; one written with other blanks or case is not.
  report.fix(f, report.column_of(text), report.line().length - (report.column_of(text) - 1),
             " " + c.name, !c.spelling);
  report.note_here(f, report.column_of(text), "did you mean " + quoted(fixed) + "?");
}

// Catches a label line that goes on with an instruction or remark. The name shown leaves out any
// indent, while the columns of the finding and the fix count from the start of the line.
void rule_label_instruction(line_report& report, const statement& st, const label_def& entry) {
  const std::string line = report.line().text;
  int at = instruction_after_label(line);
  if (at < 0) return;
  // In "  *ASK T:Ready?" the instruction is at offset 7 and the name ends before offset 6. The
  // name is then cut from st.start, offset 2, giving "*ASK", and the fix turns the blank between
  // them into a line break.
  size_t name_end = line.find_last_not_of(" \t", static_cast<size_t>(at) - 1) + 1;
  std::string name = line.substr(static_cast<size_t>(st.start - report.line().text),
                                 name_end - static_cast<size_t>(st.start - report.line().text));
  std::string instruction = line.substr(static_cast<size_t>(at));
  // Takes all up to and including the first colon, so a Y, an N or a condition is quoted along
  // with the letter.
  std::string letter = instruction.substr(0, instruction.find(':') + 1);
  bool remark = read_statement(instruction.c_str()).kind == statement_kind::remark;
  // A remark is only part of the name: with a jump that names it whole, nothing is lost.
  if (remark && entry.jumped_to) return;
  std::string what = remark ? "remark" : "instruction";
  std::string never = remark ? "" : "pilot never runs this " + quoted(letter) + ", and ";
  finding* f =
      report.add(rule_id::label_instruction, at + 1, 0,
                 "the whole line is the label's name, this " + what + " included: " + never +
                     quoted("J: " + name) + " does not reach the line");
  // Two lines: safe unless some jump names the whole line as it is.
  report.fix(f, static_cast<int>(name_end) + 1, at - static_cast<int>(name_end), "\n",
             !entry.jumped_to);
  report.note_here(f, at + 1, "put it on a line of its own, below " + quoted(name));
}

void rule_duplicate_label(line_report& report, const statement& st, const label_def& entry) {
  // The entry describes the first label line of this name, so that line itself must not be
  // reported. Names are compared as whole lines: two that differ in blanks or case are not
  // duplicates.
  if (entry.line == report.line().number) return;
  const std::string name = report.line().text;
  // The finding spans from the star to the end of the line: for "  *ASK" the column is 3 and the
  // length 6 - 2 = 4.
  int column = report.column_of(st.start);
  finding* f = report.add(
      rule_id::duplicate_label, column, static_cast<int>(name.size()) - (column - 1),
      "the label " + quoted(name) + " is already on line " + std::to_string(entry.physical) +
          ": every jump goes there, and pilot reports " + pilot_message(ERR_DUPLICATE_LABEL, name) +
          " when it reads this line");
  report.note(f, entry.physical, entry.column, entry.char_column,
              "the first label line of that name");
}

void rule_label_indented(line_report& report, const statement& st, const label_def& entry) {
  // A statement that starts where the line starts has no indent.
  if (st.start == report.line().text) return;
  int column = report.column_of(st.start);
  finding* f =
      report.add(rule_id::label_indented, 1, column - 1,
                 "this label line is indented, so its name is " + quoted(report.line().text) +
                     ", blanks included, and a search for a label passes it by");
  // Deletes the blanks before the star. The fix counts as sure unless some jump already names the
  // line with its blanks, for such a jump would lose its label.
  report.fix(f, 1, column - 1, "", !entry.jumped_to);
}

void rule_label_trailing_blank(line_report& report, const statement& st, const label_def& entry) {
  const std::string name = report.line().text;
  size_t end = name.find_last_not_of(" \t");
  // Leaves when the line is all blanks or its last character is not one.
  if (end == std::string::npos || end + 1 == name.size()) return;
  size_t column = static_cast<size_t>(report.column_of(st.start));
  // The first trailing blank as a column from 1: in "*ASK  " the last letter is at offset 3, so
  // the blanks begin at column 5 and 6 - 3 - 1 = 2 of them are removed.
  int at = static_cast<int>(end) + 2;
  finding* f = report.add(
      rule_id::label_trailing_blank, at, static_cast<int>(name.size() - end - 1),
      "this label line ends in a blank, which belongs to its name: " +
          quoted("J: " + name.substr(column - 1, end + 2 - column)) + " does not reach it");
  report.fix(f, at, static_cast<int>(name.size() - end - 1), "", !entry.jumped_to);
}

// A label line written with a colon, as other dialects write labels: the colon is part of the
// name, and a jump that leaves it out does not reach the line.
void rule_label_colon(line_report& report, const statement& st, const label_def& entry) {
  const std::string name = report.line().text;
  size_t end = name.find_last_not_of(" \t");
  size_t column = static_cast<size_t>(report.column_of(st.start));
  // Blanks after the colon do not hide it, so "*ASK: " is reported here and for its trailing blank
  // too. The last test makes sure that something stands before the colon, so the name quoted below
  // is not empty.
  if (end == std::string::npos || name[end] != ':' || end < column) return;
  std::string without = name.substr(column - 1, end + 1 - column);
  finding* f = report.add(rule_id::label_colon, static_cast<int>(end) + 1, 1,
                          "this label line ends with a colon, which belongs to its name: " +
                              quoted("J: " + without) + " does not reach it");
  // Takes out the colon alone and leaves blanks behind it to the rule on trailing blanks. A jump
  // that names the label with its colon makes the fix unsure.
  report.fix(f, static_cast<int>(end) + 1, 1, "", !entry.jumped_to);
}

}  // namespace

// Looks the name up exactly, case and blanks included; looser matches serve just for advice. The
// lesson is not const because the advisor builds its maps and keeps its answers as it is asked.
void check_jump(line_report& report, lesson_context& lesson, const statement& st) {
  const char* text = st.parts.text;
  std::string name = jump_label_name(text);
  auto known = lesson.facts.labels.find(name);
  if (known != lesson.facts.labels.end()) {
    rule_label_order(report, text, name, known->second);
  } else {
    rule_label_not_found(report, lesson, text, name);
  }
}

// The whole line is the key, indent and trailing blanks included. False means that no label has
// this text and no rule was run; true says nothing about whether a rule found something.
bool check_label(line_report& report, const lesson_context& lesson, const statement& st) {
  auto known = lesson.facts.labels.find(report.line().text);
  if (known == lesson.facts.labels.end()) return false;
  // The rules are independent, so one line can get several findings. On a duplicate line they all
  // share the first line's entry, and with it what is known of the jumps to that name.
  rule_duplicate_label(report, st, known->second);
  rule_label_indented(report, st, known->second);
  rule_label_trailing_blank(report, st, known->second);
  rule_label_colon(report, st, known->second);
  rule_label_instruction(report, st, known->second);
  return true;
}

}  // namespace pilot::check
