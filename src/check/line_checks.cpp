// src/check/line_checks.cpp: the rules of one line, by what the line is: its bytes, the
// instruction and its colon, continuation lines, unknown lines, and the walk's findings placed
// at their lines.
#include "check/line_checks.h"

#include <algorithm>
#include <cstring>

#include "base/char_class.h"
#include "base/errors.h"
#include "check/keyword_checks.h"
#include "check/label_rules.h"
#include "check/text_checks.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

// A character of the lesson as a message shows it.
std::string shown_char(char c) {
  // Through unsigned char, a byte of 0x80 or more stays positive where plain char is signed, so
  // that the range test and the two digit lookups below hold.
  unsigned char byte = static_cast<unsigned char>(c);
  // Only printable ASCII other than the space is shown as itself. The rest is spelled in hex, as a
  // lone byte of a UTF-8 character is no text: 0xC3 gives digits[12] and digits[3], "the byte
  // 0xC3".
  if (byte > 0x20 && byte < 0x7F) return quoted(std::string(1, c));
  static const char digits[] = "0123456789ABCDEF";
  return std::string("the byte 0x") + digits[byte >> 4] + digits[byte & 15];
}

void rule_nul_byte(line_report& report, const source_line& line) {
  // nul_at counts from 0 and is -1 when the line has no NUL, while the columns of a report count
  // from 1, hence the + 1 below.
  if (line.nul_at < 0) return;
  report.add(rule_id::nul_byte, line.nul_at + 1, 1,
             "pilot ends this line at the NUL byte here: the rest of the line is never read");
}

void rule_long_line(line_report& report, const source_line& line) {
  // A line cut into several pieces is told once, at its first piece: the later ones begin at a
  // column beyond 1.
  if (!line.cut || line.column != 1) return;
  // The column is that of the first byte behind the cut. The limit told is one less than
  // MAX_LINE_CHARS because the line feed needs room too: with MAX_LINE_CHARS characters before it,
  // the line feed alone is left over and the line counts as cut.
  finding* f = report.add(rule_id::long_line, MAX_LINE_CHARS + 1, 0,
                          "this line is longer than " + std::to_string(MAX_LINE_CHARS - 1) +
                              " characters: pilot cuts it after " + std::to_string(MAX_LINE_CHARS) +
                              ", and runs the rest as a line of its own");
  report.note_here(f, 1, "break the line in two, or make it shorter");
}

// These rules look at the raw line, whatever statement it holds, so check_line runs them for
// remarks and empty lines as well.
void check_bytes(line_report& report, const source_line& line) {
  rule_nul_byte(report, line);
  rule_long_line(report, line);
}

// Reports an instruction without a colon, then works out in `at` where the colon would go, and
// offers the line with it put in. The finding stands even when no place for the colon can be told.
void rule_no_colon(line_report& report, const statement& st) {
  if (st.parts.has_colon) return;
  const char* operand = st.operand;
  bool conditioned = operand[0] == '(' || operand[0] == 'Y' || operand[0] == 'N';
  finding* f = report.add(rule_id::no_colon, report.column_of(st.start), 1,
                          "this instruction has no colon: pilot reports " +
                              pilot_message(ERR_BAD_INSTRUCTION) + ", " +
                              (conditioned ? "ignores its condition " : "") +
                              "and takes everything after the letter as its text");
  // Where the colon belongs: behind the condition's ")", or behind a Y or N, or the letter.
  const char* at = operand;
  if (operand[0] == '(') {
    const char* close = std::strchr(operand, ')');
    // A condition that is never closed gives no place for the colon, so the finding goes without a
    // fix or a note.
    if (close == nullptr) return;
    at = close + 1;
  } else if ((operand[0] == 'Y' || operand[0] == 'N') &&
             (operand[1] == '\0' || is_blank(static_cast<unsigned char>(operand[1])))) {
    // A Y or N counts as a condition here only when it stands alone: the operand "Y Right" becomes
    // "Y: Right", while "YES" is text and gets the colon in front of it, ":YES".
    at = operand + 1;
  }
  if (report.line().column > 1) {  // the rest of a long line: the fix is to break that line
    report.note_here(
        f, 1, "this is the part of the line behind the cut, which pilot runs as a line of its own");
    return;
  }
  // A width of 0 replaces nothing, so the colon is inserted before `at`.
  report.fix(f, report.column_of(at), 0, ":", true);
  // The subtraction needs `at` to point into the text of the reported line. It does so because
  // check_line reads the statement in place from that text, without a copy.
  std::string fixed(report.line().text, static_cast<size_t>(at - report.line().text));
  fixed += ':';
  fixed += at;
  report.note_here(f, report.column_of(at), "did you mean " + quoted(fixed) + "?");
}

// The continuation line below `line`, when `line` stands between it and its T:; or 0.
line_no continuation_below(const lesson_context& lesson, line_no line) {
  const auto& between = lesson.facts.between_continuations;
  auto found =
      std::lower_bound(between.begin(), between.end(), line,
                       [](const lesson_facts::line_between& b, line_no l) { return b.line < l; });
  return found != between.end() && found->line == line ? found->continuation : 0;
}

// An instruction between a conditional T: and its continuation line, without the T:'s
// condition: the continuation goes by this line, so pilot types it always, or for the other
// answer. Told here, where the line is to be moved from.
void rule_between_continuation(line_report& report, const lesson_context& lesson,
                               const reading_state& state, const statement& st) {
  line_no continuation = continuation_below(lesson, report.line().number);
  if (continuation == 0) return;
  // This is the condition of the `T:` only because check_instruction asks while previous.letter is
  // 'T' and before it writes the present line into state.previous.
  conditioner_kind t = state.previous.condition;
  // Without a colon pilot ignores the condition, so the line counts as having none.
  conditioner_kind own = st.parts.has_colon ? st.parts.conditioner : conditioner_kind::none;
  auto named = [](char letter, conditioner_kind c) {
    // Only Y and N can be shown as part of the name; a relational condition leaves the bare letter
    // and colon, as in `T:`.
    std::string suffix = c == conditioner_kind::yes ? "Y:" : c == conditioner_kind::no ? "N:" : ":";
    return quoted(std::string(1, letter) + suffix);
  };
  std::string when = own == conditioner_kind::none  ? "always"
                     : own == conditioner_kind::yes ? "only when the last `M:` found a keyword"
                                                    : "only when the last `M:` found none";
  // Rules compare lines by pilot's numbers, but a learner's editor counts physical lines, so
  // whatever a message or note points at goes through this map.
  const line_map& lines = lesson.facts.lines;
  finding* f =
      report.add(rule_id::continuation_line, report.column_of(st.start), 1,
                 "this " + named(st.letter, own) + " stands between " + named('T', t) +
                     " above and its continuation line below: a continuation line goes by the "
                     "instruction right above it, so pilot types it " +
                     when);
  report.note(f, lines.physical(continuation), lines.column(continuation),
              lines.char_column(continuation), "the continuation line");
  report.note_here(f, report.column_of(st.start),
                   "put this line above the `T:`, or below its continuation lines");
}

// The line after the Y lines of a question whose block jumps back to its own label whatever the
// answer: a right answer goes on here and is asked again.
void rule_right_answer_loop(line_report& report, const lesson_context& lesson,
                            const statement& st) {
  const auto& loops = lesson.facts.right_answer_loops;
  line_no here = report.line().number;
  // Loops are in order of after_yes, which the search needs. The finding belongs to that one line,
  // so the other lines of the block find no entry and return.
  auto found = std::lower_bound(
      loops.begin(), loops.end(), here,
      [](const lesson_facts::right_answer_loop& l, line_no n) { return l.after_yes < n; });
  if (found == loops.end() || found->after_yes != here) return;
  const line_map& lines = lesson.facts.lines;
  line_no match = lines.physical(found->match);
  line_no jump = lines.physical(found->jump);
  finding* f = report.add(rule_id::right_answer_loop, report.column_of(st.start), 0,
                          "after the lines for a right answer, a learner whose answer the `M:` "
                          "on line " +
                              std::to_string(match) +
                              " found goes on here, and the `J:` "
                              "on line " +
                              std::to_string(jump) +
                              " takes them back to the question: a right answer is asked again");
  report.note_here(f, report.column_of(st.start),
                   "put a `JY:` to the lines after the question here, above this line");
}

// A Y or N right after a line with a relational condition, where the lines above have answered
// the last M: that way already: it reads as the condition's "else", but tests the M:.
void rule_yn_else(line_report& report, const lesson_context& lesson, const reading_state& state,
                  const statement& st) {
  conditioner_kind c = st.parts.conditioner;
  if (!st.parts.has_colon || (c != conditioner_kind::yes && c != conditioner_kind::no)) return;
  const answer_state& answers = state.answers;
  // Only the same answer counts: a `TY:` is told when Y has been tested since the last `M:`, not
  // when only N has. A first test of the other answer is taken as meant for the `M:`.
  bool answered = c == conditioner_kind::yes ? answers.result_tested_yes : answers.result_tested_no;
  // The line right above must itself carry the relational condition. A continuation line between
  // them, a label that cleared the letter, or no known `M:` to name in the message each keep the
  // rule silent.
  if (state.previous.condition != conditioner_kind::relation || state.previous.letter == '\0' ||
      state.previous.continuation || !answered || answers.result_line == 0) {
    return;
  }
  line_no match = lesson.facts.lines.physical(answers.result_line);
  std::string letter = quoted(std::string(1, st.operand[0]));
  finding* f = report.add(rule_id::yn_else, report.column_of(st.operand), 1,
                          letter + " tests the `M:` on line " + std::to_string(match) +
                              ", not the condition on the line above: `Y` and `N` go by the "
                              "last `M:` alone, which the lines above have answered already");
  report.note_here(f, report.column_of(st.operand),
                   "to go on from the condition, give this line the same condition; for its "
                   "other side, write the opposite comparison, as the guide shows under "
                   "\"Relational conditions\"");
}

// Checks one instruction in two stages: the rules first, which judge it by what the lines above
// left in `state`, then the notes on this line for those that follow. A rule that reads
// state.previous or state.answers must stay in the first stage, or it would compare the line with
// itself.
void check_instruction(line_report& report, lesson_context& lesson, reading_state& state,
                       const statement& st) {
  rule_yn_else(report, lesson, state, st);
  rule_no_colon(report, st);
  rule_right_answer_loop(report, lesson, st);
  if (state.previous.letter == 'T') rule_between_continuation(report, lesson, state, st);
  // A condition without a colon is not tested by pilot, and rule_no_colon has told of it, so it is
  // not checked further.
  if (st.parts.has_colon) check_conditioner(report, lesson, st, state.answers);
  const char* text = st.parts.text;
  switch (st.letter) {
    case 'T': check_references(report, lesson, text, report.column_of(text)); break;
    case 'A': check_accept(report, lesson, st); break;
    case 'M': check_keywords(report, lesson, text, report.column_of(text)); break;
    case 'C': check_compute(report, lesson, st); break;
    case 'J':
    case 'U': check_jump(report, lesson, st); break;
    default: break;
  }
  // This asks state.answers as the lines above left it, so it stands before note_answer, which
  // takes this line into account.
  check_match_result(report, lesson, st, state.answers);
  note_answer(state.answers, report, st);
  state.loops.take(report, lesson.facts.lines, st);
  previous_instruction& previous = state.previous;
  // Only instructions and continuation lines write here. A remark, an empty line or an unknown
  // line leaves state.previous alone, so a continuation line below a remark still goes by the
  // instruction above the remark. Once `any` is set it stays set for the rest of the lesson.
  previous.any = true;
  previous.letter = st.letter;
  previous.line = report.line().number;
  previous.conditional = st.parts.conditioner != conditioner_kind::none;
  previous.condition = st.parts.conditioner;
  // The next continuation line is then the first of a new run, the only one of a run that
  // check_continuation puts to its rules.
  previous.continuation = false;
  // A new question or match starts its own pair of answers: after `TY:`, `TN:`, `M:`, `TY:` only
  // typed_yes is set, so a continuation line there does not count as coming after both.
  if (st.letter == 'M' || st.letter == 'A') {
    previous.typed_yes = previous.typed_no = false;
    previous.continued_yes = previous.continued_no = false;
  }
  if (st.letter == 'T' && st.parts.conditioner == conditioner_kind::yes) previous.typed_yes = true;
  if (st.letter == 'T' && st.parts.conditioner == conditioner_kind::no) previous.typed_no = true;
}

// Tells of a continuation line that pilot never types or always types, judged by the instruction
// above it. One below a `T:` is left to rule_continuation_hidden.
void rule_continuation_line(line_report& report, const lesson_context& lesson,
                            const previous_instruction& previous, const statement& st) {
  if (!previous.any) {
    report.add(rule_id::continuation_line, report.column_of(st.start), 1,
               "no instruction above this continuation line has tested a condition, so pilot "
               "never types it");
    return;
  }
  // A `U:` is not among these, since its routine can come back to the line below it.
  if (previous.conditional && (previous.letter == 'J' || previous.letter == 'E')) {
    // When the condition holds the line is left behind; when it does not, it is not typed.
    std::string letter = std::string(1, previous.letter);
    letter = previous.condition == conditioner_kind::yes ? quoted(letter + "Y:")
             : previous.condition == conditioner_kind::no
                 ? quoted(letter + "N:")
                 : quoted(letter + ":") + " with a condition";
    finding* f = report.add(rule_id::continuation_line, report.column_of(st.start), 1,
                            "this continuation line follows " + letter +
                                ", and its condition: when that holds, pilot " +
                                (previous.letter == 'J' ? "jumps" : "ends") +
                                " before this line, and when it does not, it does not type "
                                "this line, so pilot never types it");
    // Putting a T before the colon turns ": Try again" into "T: Try again". The note explains that
    // change, so it is added only when the fix was taken.
    if (report.fix(f, report.column_of(st.start), 0, "T", false)) {
      report.note_here(f, report.column_of(st.start),
                       "to type it when " + letter + " does not " +
                           (previous.letter == 'J' ? "jump" : "end the lesson") +
                           ", write it as a `T:` line");
    }
    return;
  }
  // The test for '\0' must come first: strchr also finds the terminator of "MCA", so the cleared
  // letter below a label would otherwise pass for one of the three.
  if (previous.letter == '\0' || std::strchr("MCA", previous.letter) == nullptr ||
      previous.conditional) {
    return;
  }
  // The line above stands between this one and its T:: told there.
  if (continuation_below(lesson, previous.line) != 0) return;
  std::string letter = quoted(std::string(1, previous.letter) + ":");
  finding* f = report.add(rule_id::continuation_line, report.column_of(st.start), 1,
                          "this continuation line follows " + letter +
                              ", which has no condition, so pilot always types it");
  report.note_here(f, report.column_of(st.start),
                   "a continuation line is typed when the last condition held: put it right "
                   "after the conditional `T:` it belongs to");
}

// Continuation lines after a TY: or TN: that read as meant for every learner: they come after
// both lines that answer a match, or are the last the lesson types before it ends. Not where
// the line for the other answer has continuation lines of its own: each answer is told more.
void rule_continuation_hidden(line_report& report, const lesson_context& lesson,
                              const reading_state& state, const statement& st) {
  const previous_instruction& previous = state.previous;
  bool yes = previous.condition == conditioner_kind::yes;
  if (previous.letter != 'T' || (!yes && previous.condition != conditioner_kind::no)) return;
  // In `TY:`, `:`, `TN:`, `:` the last line finds continued_yes set and is left alone, as both
  // answers have their own further text.
  if (yes ? previous.continued_no : previous.continued_yes) return;
  // The line's own answer is known from the condition, so only the other one is asked for: below
  // `TY:`, `TN:` the condition is N and typed_yes makes it true.
  bool after_both = yes ? previous.typed_no : previous.typed_yes;
  const block& b = lesson.facts.blocks[state.block];
  uint8_t reached = lesson.flow.reached[state.block];
  // The lesson ends with this block when an `E:` without a condition closes it, or when it is the
  // last block and runs off the end. A block whose reached value is anything but REACHED_MAIN is
  // not judged.
  bool ends_lesson =
      reached == REACHED_MAIN &&
      ((b.ends == block_end::end && b.condition == conditioner_kind::none) ||
       (b.ends == block_end::falls && state.block + 1 == lesson.facts.blocks.size()));
  // last_continuations holds the first line of its run. Comparing for equality works because
  // check_continuation calls this rule for the first line of a run only.
  bool last_typed = b.last_continuations == report.line().number && ends_lesson;
  if (!after_both && !last_typed) return;
  std::string letter = yes ? "`TY:`" : "`TN:`";
  std::string who = yes ? "a learner whose answer it did not find" : "a learner who answered right";
  // When both reasons hold, the message gives the first, that the line comes after both answers.
  finding* f = report.add(rule_id::continuation_hidden, report.column_of(st.start), 1,
                          "this continuation line follows " + letter +
                              ", so pilot types it only when the last `M:` " +
                              (yes ? "found a keyword" : "found none") + ": " +
                              (after_both ? "it comes after the lines for both answers, but " + who
                                          : "it is the last the lesson types, and " + who) +
                              " never sees it");
  if (report.fix(f, report.column_of(st.start), 0, "T", false)) {
    report.note_here(f, report.column_of(st.start),
                     "if every learner is to see it, write it as a `T:` line");
  }
}

void check_continuation(line_report& report, const lesson_context& lesson, reading_state& state,
                        const statement& st) {
  // The text begins right behind the colon. Its references are checked on each continuation line,
  // unlike the rules below.
  const char* text = st.start + 1;
  check_references(report, lesson, text, report.column_of(text));
  previous_instruction& previous = state.previous;
  // Three continuation lines below one `M:` share one cause and so give one finding, at the first.
  // The flag is therefore set only after the rules have read it.
  if (!previous.continuation) {
    rule_continuation_line(report, lesson, previous, st);
    rule_continuation_hidden(report, lesson, state, st);
  }
  previous.continuation = true;
  // This is kept for the lines of the other answer: rule_continuation_hidden reads it once a `TN:`
  // has become the instruction above.
  if (previous.letter == 'T' && previous.condition == conditioner_kind::yes) {
    previous.continued_yes = true;
  }
  if (previous.letter == 'T' && previous.condition == conditioner_kind::no) {
    previous.continued_no = true;
  }
}

// Handles a line that is no statement in three ways: only blanks, which are deleted; a variable at
// the start, taken for a `C:` without its letter; anything else, answered with the list of what
// may begin a line.
void rule_unknown_statement(line_report& report, const statement& st) {
  if (*st.start == '\0') {
    finding* f = report.add(rule_id::unknown_statement, 1, report.line().length,
                            "this line holds only blanks: pilot reports " +
                                pilot_message(ERR_UNKNOWN_STATEMENT) + " for it");
    // The whole length is replaced by nothing, which leaves an empty line, a statement of its own
    // that no rule reports.
    report.fix(f, 1, report.line().length, "", true);
    report.note_here(f, 1, "make the line empty");
    return;
  }
  finding* f = report.add(rule_id::unknown_statement, report.column_of(st.start), 1,
                          shown_char(*st.start) + " begins no instruction: pilot reports " +
                              pilot_message(ERR_UNKNOWN_STATEMENT) + " for this line and goes on");
  // The rest of a cut line gets no fix, even when it begins with a sigil: it is the tail of
  // another statement.
  if (report.line().column > 1) {
    report.note_here(
        f, 1, "this is the part of the line behind the cut, which pilot runs as a line of its own");
  } else if (is_sigil(static_cast<unsigned char>(*st.start))) {
    // For example, "#SCORE = 1" becomes "C: #SCORE = 1".
    report.fix(f, report.column_of(st.start), 0, "C: ", true);
    report.note_here(f, report.column_of(st.start),
                     "did you mean " + quoted(std::string("C: ") + st.start) + "?");
  } else {
    report.note_here(f, report.column_of(st.start),
                     "a line begins with an instruction letter (T, A, M, C, J, U, E or R) and a "
                     "colon, with `*` (a label) or with `:` (a continuation line)");
  }
}

// Brings in what the flow walk found for this line, looked up by pilot's number and not by the
// editor's. The list is local, so each finding can be moved into the report.
void add_flow_findings(line_report& report, lesson_context& lesson, const source_line& line) {
  std::vector<flow_finding> found;
  lesson.walk_findings.at_line(line.number, found);
  for (flow_finding& f : found) report.add_flow(std::move(f.f), f.column, f.width);
}

}  // namespace

// Runs the rules on one line of the second reading. Lines must come in order with the same
// `state`, whose block index only moves forward. False means a label line that the first reading
// did not know: the facts no longer fit the lesson, and the walk's findings for that line are not
// added.
bool check_line(line_report& report, lesson_context& lesson, reading_state& state,
                const source_line& line) {
  // This comes before any rule, since they take the line and its columns from the report.
  report.begin(line);
  // There must be at least one block. The loop stops at the last one, so lines beyond its end stay
  // with it and the index stays in range.
  const std::deque<block>& blocks = lesson.facts.blocks;
  while (state.block + 1 < blocks.size() && line.number > blocks[state.block].last) state.block++;
  if (line.number == blocks[state.block].first) {
    // The line above in the text need not be the one control came from, so the answers are worked
    // out anew at the top of each block.
    state.answers = answers_at_block(lesson, state.block, state.answers);
    const block& here = blocks[state.block];
    const block* above = state.block > 0 ? &blocks[state.block - 1] : nullptr;
    // Control can run on from the block above when that one falls through or its last line has a
    // condition: after `JN: *AGAIN` it can, after `J: *AGAIN` it cannot. Below, a block that ends
    // in a `U:` is taken out again, and so is the missing block above the first.
    bool runs_on = above == nullptr || above->ends == block_end::falls ||
                   above->condition != conditioner_kind::none;
    state.loops.begin_block(here.label != nullptr,
                            runs_on && above != nullptr && above->ends != block_end::use,
                            here.label);
    previous_instruction& previous = state.previous;
    // The lines that answer a match are those of one block: a jump has left the others.
    previous.typed_yes = previous.typed_no = false;
    previous.continued_yes = previous.continued_no = false;
    // A block that begins with a label may be entered from anywhere; one that begins after a
    // J:, U: or E: with a condition only from that line, which stays the instruction above.
    if (blocks[state.block].label != nullptr) {
      // The cleared letter keeps the rules that go by the instruction above silent until the next
      // instruction. `any` is left set, so a continuation line here is not told that nothing
      // stands above it.
      previous.letter = '\0';
      previous.condition = conditioner_kind::none;
      previous.continuation = false;
    }
  }
  check_bytes(report, line);
  statement st = read_statement(line.text);
  switch (st.kind) {
    case statement_kind::instruction: check_instruction(report, lesson, state, st); break;
    case statement_kind::label:
      // Stops at once, before the walk's findings, which rest on the same first reading that this
      // label contradicts.
      if (!check_label(report, lesson, st)) return false;
      break;
    case statement_kind::continuation: check_continuation(report, lesson, state, st); break;
    case statement_kind::unknown: rule_unknown_statement(report, st); break;
    case statement_kind::empty:
    case statement_kind::remark: break;
  }
  // This stands outside the switch because a finding of the walk may belong to any kind of line,
  // not just to an instruction.
  add_flow_findings(report, lesson, line);
  return true;
}

}  // namespace pilot::check
