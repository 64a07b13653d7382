// src/check/line_checks.cpp: the rules of one line, by what the line is: its bytes, the
// instruction and its colon, continuation lines, unknown lines, and the walk's findings placed
// at their lines. The rules of conditioners, of answers and values, and of labels and jumps
// have files of their own (condition_rules, value_rules, label_rules).
#include "check/line_checks.h"

#include <cstring>

#include "base/char_class.h"
#include "base/errors.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

// A character of the lesson as a message shows it.
std::string shown_char(char c) {
  // A plain char may be negative, which would spoil both the range test and the index into digits.
  // A space and anything outside printable ASCII is shown as its number: byte 26 gives digits[1]
  // and digits[10], `0x1A`.
  unsigned char byte = static_cast<unsigned char>(c);
  if (byte > 0x20 && byte < 0x7F) return quoted(std::string(1, c));
  static const char digits[] = "0123456789ABCDEF";
  return std::string("the byte 0x") + digits[byte >> 4] + digits[byte & 15];
}

}  // namespace

// Counts from 1 at the first byte of pilot's line, not of the editor's. The pointer must lie
// within the text of the line being checked, so line_ has to be set first.
int line_checker::column_of(const char* p) const { return static_cast<int>(p - line_->text) + 1; }

// Lines must come in rising order of number, since block_ and next_flow_ only move forward, and
// the facts must hold at least one block. The line and the report are set up before any rule runs,
// because the rules take their columns and findings from them. False when a label line is not
// among the facts.
bool line_checker::check(const source_line& line) {
  line_ = &line;
  report_.begin(line);
  const std::deque<block>& blocks = ctx_.facts.blocks;
  while (block_ + 1 < blocks.size() && line.number > blocks[block_].last) block_++;
  // At the top of a block, what the line above left behind does not count, as control may come
  // from elsewhere. The state of the answer is taken from the flow results, and the memory of the
  // previous line is cleared.
  if (line.number == blocks[block_].first) {
    block_matched_ = ctx_.flow.matched_in[block_] != 0;
    untested_ = ctx_.flow.untested.at_top[block_] != 0;
    untested_line_ = ctx_.flow.untested.line[block_];
    untested_column_ = ctx_.flow.untested.column[block_];
    untested_told_ = false;
    previous_letter_ = '\0';
    previous_was_continuation_ = false;
  }
  check_bytes(line);
  statement st = read_statement(line.text);
  switch (st.kind) {
    case statement_kind::instruction: check_instruction(st); break;
    case statement_kind::label:
      if (!check_label(st)) return false;
      break;
    case statement_kind::continuation: check_continuation(st); break;
    case statement_kind::unknown: check_unknown(st); break;
    case statement_kind::empty:
    case statement_kind::remark: break;
  }
  add_flow_findings(line);
  return true;
}

void line_checker::check_bytes(const source_line& line) {
  rule_nul_byte(line);
  rule_long_line(line);
}

void line_checker::rule_nul_byte(const source_line& line) {
  // The index counts from 0 and is -1 when the line has no NUL, hence the + 1 for the column.
  if (line.nul_at < 0) return;
  report_.add(rule_id::nul_byte, line.nul_at + 1, 1,
              "pilot ends this line at the NUL byte here: the rest of the line is never read");
}

void line_checker::rule_long_line(const source_line& line) {
  // A very long line comes as several pieces, of which more than one may be cut. Only the piece at
  // column 1 is reported, so the line is told of once.
  if (!line.cut || line.column != 1) return;
  finding* f =
      report_.add(rule_id::long_line, MAX_LINE_CHARS + 1, 0,
                  "this line is longer than " + std::to_string(MAX_LINE_CHARS - 1) +
                      " characters: pilot cuts it after " + std::to_string(MAX_LINE_CHARS) +
                      ", and runs the rest as a line of its own");
  report_.note_here(f, 1, "break the line in two, or make it shorter");
}

void line_checker::check_instruction(const statement& st) {
  rule_no_colon(st);
  // Without a colon pilot ignores the condition, as rule_no_colon says, so there is none to check.
  if (st.parts.has_colon) check_conditioner(st);
  const char* text = st.parts.text;
  switch (st.letter) {
    case 'T':
      check_references(report_, ctx_, text, column_of(text));
      note_question(text);
      break;
    case 'A':
      check_accept(st);
      // Cleared only after check_accept has run, so that the question above is still known while
      // this A: is checked.
      question_seen_ = question_numeric_ = false;
      break;
    case 'M': check_keywords(report_, ctx_, text, column_of(text)); break;
    case 'C': check_compute(st); break;
    case 'J':
    case 'U': check_jump(st); break;
    default: break;
  }
  // The state changes only after the checks above, which therefore see it as the earlier lines
  // left it.
  if (st.letter == 'M') block_matched_ = true;
  // A conditional M: may not run, so it leaves the answer untested, though it does count as a
  // match in the block.
  if (st.letter == 'M' && st.parts.conditioner == conditioner_kind::none) untested_ = false;
  // The place of the A: is kept with the flag, and a new answer may be told of again even if the
  // last one was.
  if (st.letter == 'A') {
    untested_ = true;
    untested_line_ = line_->number;
    untested_column_ = column_of(st.start);
    untested_told_ = false;
  }
  any_instruction_ = true;
  previous_letter_ = st.letter;
  previous_conditional_ = st.parts.conditioner != conditioner_kind::none;
  previous_was_continuation_ = false;
}

void line_checker::rule_no_colon(const statement& st) {
  if (st.parts.has_colon) return;
  const char* operand = st.operand;
  bool conditioned = operand[0] == '(' || operand[0] == 'Y' || operand[0] == 'N';
  finding* f = report_.add(rule_id::no_colon, column_of(st.start), 1,
                           "this instruction has no colon: pilot reports " +
                               pilot_message(ERR_BAD_INSTRUCTION) + ", " +
                               (conditioned ? "ignores its condition " : "") +
                               "and takes everything after the letter as its text");
  // Where the colon belongs: behind the condition's ")", or behind a Y or N, or the letter.
  const char* at = operand;
  // `T(#A=1) Hi` gets its colon behind the `)` and `TY Hi` behind the Y. In `TYes` the Y goes on
  // as a word, so it is text and the colon goes right behind the T.
  if (operand[0] == '(') {
    const char* close = std::strchr(operand, ')');
    // A condition that is never closed gives no place for the colon, so the finding stands without
    // a fix.
    if (close == nullptr) return;
    at = close + 1;
  } else if ((operand[0] == 'Y' || operand[0] == 'N') &&
             (operand[1] == '\0' || is_blank(static_cast<unsigned char>(operand[1])))) {
    at = operand + 1;
  }
  // A colon here would only turn the tail of a cut line into an instruction of its own.
  if (line_->column > 1) {  // the rest of a long line: the fix is to break that line
    report_.note_here(
        f, 1, "this is the part of the line behind the cut, which pilot runs as a line of its own");
    return;
  }
  report_.fix(f, column_of(at), 0, ":", true);
  std::string fixed(line_->text, static_cast<size_t>(at - line_->text));
  fixed += ':';
  fixed += at;
  report_.note_here(f, column_of(at), "did you mean " + quoted(fixed) + "?");
}

void line_checker::check_continuation(const statement& st) {
  // Passes over the colon that begins a continuation line.
  const char* text = st.start + 1;
  check_references(report_, ctx_, text, column_of(text));
  note_question(text);
  // Only the first of a run of continuation lines is judged. Remarks and empty lines between them
  // do not end the run; an instruction or the top of a block does.
  if (!previous_was_continuation_) rule_continuation_line(st);
  previous_was_continuation_ = true;
}

void line_checker::rule_continuation_line(const statement& st) {
  // Unlike the previous letter, this flag is not cleared at the top of a block: it asks about
  // every instruction checked so far.
  if (!any_instruction_) {
    report_.add(rule_id::continuation_line, column_of(st.start), 1,
                "no instruction above this continuation line has tested a condition, so pilot "
                "never types it");
    return;
  }
  // The letter is '\0' when no instruction has come since the top of the block. It must be tested
  // first, because strchr also finds the NUL that ends "MCA" and would take it for a match. Behind
  // a conditional instruction the line depends on a condition, so nothing is reported.
  if (previous_letter_ == '\0' || std::strchr("MCA", previous_letter_) == nullptr ||
      previous_conditional_) {
    return;
  }
  finding* f = report_.add(rule_id::continuation_line, column_of(st.start), 1,
                           "this continuation line follows " +
                               quoted(std::string(1, previous_letter_) + ":") +
                               ", which has no condition, so pilot always types it");
  report_.note_here(f, column_of(st.start),
                    "a continuation line is typed when the last condition held: put it right "
                    "after the conditional `T:` it belongs to");
}

void line_checker::check_unknown(const statement& st) { rule_unknown_statement(st); }

void line_checker::rule_unknown_statement(const statement& st) {
  // The statement starts behind the leading blanks, so a NUL there means the line held nothing
  // else. The fix removes its whole length.
  if (*st.start == '\0') {
    finding* f = report_.add(rule_id::unknown_statement, 1, line_->length,
                             "this line holds only blanks: pilot reports " +
                                 pilot_message(ERR_UNKNOWN_STATEMENT) + " for it");
    report_.fix(f, 1, line_->length, "", true);
    report_.note_here(f, 1, "make the line empty");
    return;
  }
  finding* f = report_.add(rule_id::unknown_statement, column_of(st.start), 1,
                           shown_char(*st.start) + " begins no instruction: pilot reports " +
                               pilot_message(ERR_UNKNOWN_STATEMENT) + " for this line and goes on");
  // The tail of a cut line gets no fix of its own, whatever it begins with; the line has to be
  // broken further up.
  if (line_->column > 1) {
    report_.note_here(
        f, 1, "this is the part of the line behind the cut, which pilot runs as a line of its own");
  } else if (is_sigil(static_cast<unsigned char>(*st.start))) {
    // A line that begins with a sigil is taken for an assignment that lacks its `C: `, which a fix
    // of width 0 inserts before it.
    report_.fix(f, column_of(st.start), 0, "C: ", true);
    report_.note_here(f, column_of(st.start),
                      "did you mean " + quoted(std::string("C: ") + st.start) + "?");
  } else {
    report_.note_here(f, column_of(st.start),
                      "a line begins with an instruction letter (T, A, M, C, J, U, E or R) and a "
                      "colon, with `*` (a label) or with `:` (a continuation line)");
  }
}

void line_checker::add_flow_findings(const source_line& line) {
  // The findings must be in order of line, as one index walks them across calls. Those of lines
  // already passed are skipped, then all of this line are added, each once, after the findings of
  // the line's own rules.
  const std::vector<flow_finding>& pending = ctx_.flow_findings;
  while (next_flow_ < pending.size() && pending[next_flow_].line < line.number) next_flow_++;
  while (next_flow_ < pending.size() && pending[next_flow_].line == line.number) {
    const flow_finding& f = pending[next_flow_++];
    report_.add_flow(f.f, f.column, f.width);
  }
}

}  // namespace pilot::check
