// src/check/flow_report.cpp: routines, lines never run, loops and nesting, in words.
#include "check/flow_report.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

// The kinds of facts, in the order their findings are made.
enum fact_kind : uint8_t {
  // The constructor of flow_findings counts through these from 0, and findings on the same line
  // keep this order. A new kind goes before FACT_KINDS and needs a case in both `count` and
  // `report`: without the first its facts are never visited, without the second they make no
  // findings.
  RECURSION,
  NESTING,
  ROUTINE,
  UNREACHED,
  LOOP,
  ROUTINE_JUMP,
  UNCREATED,
  ROUTINE_AT_START,
  BRANCH_FALL,
  MENU_PART,
  LOOP_COUNTER,
  // Not a kind, but the bound of the constructor's loop, so it stays last.
  FACT_KINDS
};

}  // namespace

// Turns one fact at a time into findings. The constructor of flow_findings has each fact worded
// once to learn the lines of its findings, and `at_line` has it worded again for each finding it
// hands out. The same fact must therefore give the same findings in the same order every time, as
// an item keeps only a finding's place in that order. Facts and rules are borrowed: they must
// outlive the reporter and stay unchanged.
class flow_findings::reporter {
 public:
  reporter(const lesson_facts& facts, const flow_facts& flow, const rule_set& rules)
      : facts_(facts), flow_(flow), rules_(rules) {}

  // How many facts of a kind there are, which is the range of `i` in `report`. The nesting fact is
  // a single struct and not a list, so it counts as one when its `last` names a block and as none
  // when that is negative.
  size_t count(uint8_t kind) const {
    switch (kind) {
      case RECURSION: return flow_.recursions.size();
      case NESTING: return flow_.nesting.last >= 0 ? 1 : 0;
      case ROUTINE: return flow_.routines.size();
      case UNREACHED: return flow_.unreached.size();
      case LOOP: return flow_.loops.size();
      case ROUTINE_JUMP: return flow_.routine_jumps.size();
      case UNCREATED: return flow_.uncreated.size();
      case ROUTINE_AT_START: return flow_.routines_at_start.size();
      case BRANCH_FALL: return flow_.branch_falls.size();
      case MENU_PART: return flow_.menu_parts.size();
      case LOOP_COUNTER: return flow_.loop_counters.size();
      default: return 0;
    }
  }

  // The findings of one fact, added to `out`.
  void report(uint8_t kind, size_t i, std::vector<flow_finding>& out) {
    // `add` appends through this pointer, so it is set before any report function runs. The vector
    // is not cleared here: the callers do that, one fact at a time.
    out_ = &out;
    switch (kind) {
      case RECURSION: report_recursion(flow_.recursions[i]); break;
      case NESTING: report_nesting(flow_.nesting); break;
      case ROUTINE: report_routine(flow_.routines[i]); break;
      case UNREACHED: report_unreached(flow_.unreached[i]); break;
      case LOOP: report_loop(flow_.loops[i]); break;
      case ROUTINE_JUMP: report_routine_jump(flow_.routine_jumps[i]); break;
      case UNCREATED: report_uncreated(flow_.uncreated[i]); break;
      case ROUTINE_AT_START: report_routine_at_start(flow_.routines_at_start[i]); break;
      case BRANCH_FALL: report_branch_fall(flow_.branch_falls[i]); break;
      case MENU_PART: report_menu_part(flow_.menu_parts[i]); break;
      case LOOP_COUNTER: report_loop_counter(flow_.loop_counters[i]); break;
      default: break;
    }
  }

 private:
  // The index must be that of a real block: a -1, which several facts use for "none", would become
  // a huge size_t here. Test such a field before passing it.
  const block& at(int b) const { return facts_.blocks[static_cast<size_t>(b)]; }
  line_no physical(line_no line) const { return facts_.lines.physical(line); }

  // The fix that makes the `J:` ending block `jump` a `U:`: its letter changed. A guess at what
  // the teacher meant, so not safe.
  void offer_use_for_jump(finding& f, const block& jump) const {
    // Columns count from 1 on both sides, hence the -1: where pilot's line starts at column 5 of
    // the editor's line and the `J` is at column 3 of pilot's, the fix covers column 7 up to, not
    // including, 8. Bytes and characters are worked out apart because the two starting columns may
    // differ.
    f.has_fix = true;
    f.fix.line = physical(jump.last);
    f.fix.column = facts_.lines.column(jump.last) + jump.end_column - 1;
    f.fix.end_column = f.fix.column + 1;
    f.fix.char_column = facts_.lines.char_column(jump.last) + jump.end_column - 1;
    f.fix.char_end_column = f.fix.char_column + 1;
    f.fix.text = "U";
    f.fix.safe = false;
  }

  // A note about pilot's line `line` at `column` of its text.
  // Every such place stands behind blanks alone, so its characters are its bytes.
  finding_note note_at(line_no line, int column, std::string message) const {
    return finding_note{physical(line), facts_.lines.column(line) + column - 1,
                        facts_.lines.char_column(line) + column - 1, std::move(message)};
  }
  // A note about the last line of a block: its J:, U: or E:, or the line it falls through at.
  finding_note note_at_end_line(int b, std::string message) const {
    // A block that falls through has no jump to point at, so its note goes to column 1 of its last
    // line.
    const block& k = at(b);
    bool jumps = k.ends != block_end::falls;
    return note_at(k.last, jumps ? k.end_column : 1, std::move(message));
  }
  // A note about the J:, U: or E: at the bottom of a block.
  finding_note note_at_end(int b, std::string message) const {
    return note_at(at(b).last, at(b).end_column, std::move(message));
  }

  // Every finding of this class passes through here. `line` stays pilot's number, by which
  // `at_line` looks findings up, while the notes already hold the editor's numbers from `note_at`.
  void add(rule_id rule, line_no line, int column, int width, std::string message,
           std::vector<finding_note> notes = {}) {
    // With the rule off nothing is appended. Code that goes on to change the finding just made
    // must first look whether `out_` holds one, as the functions that offer a fix do.
    if (!rules_.is_on(rule)) return;
    flow_finding f;
    f.line = line;
    f.column = column;
    f.width = width;
    f.f.rule = rule;
    f.f.level = rule_of(rule).level;
    f.f.message = std::move(message);
    f.f.notes = std::move(notes);
    out_->push_back(std::move(f));
  }
  // A finding at the J:, U: or E: at the bottom of a block, to the end of its line.
  void add_at_end(rule_id rule, int b, std::string message, std::vector<finding_note> notes = {}) {
    add(rule, at(b).last, at(b).end_column, 0, std::move(message), std::move(notes));
  }

  // The two facts are tested separately, so one routine can make two findings: the missing end
  // first, then the running into it. With remarks above the routine they stand on different lines.
  void report_routine(const routine_fact& r) {
    const block& routine = at(r.routine);
    std::string name = quoted(routine.label_name());
    // The name's length includes the blanks before an indented label, so these are taken off: a
    // name of 6 characters whose label starts at column 3 gives a width of 4.
    int width = static_cast<int>(routine.label_name().size()) - (routine.label_column - 1);
    if (r.no_end) {
      add(rule_id::routine_no_end, routine.first, routine.label_column, width,
          "no `E:` can be reached from the routine " + name +
              ", so pilot never returns to the line after `U:`",
          {note_at_end(r.caller, "the routine is called here")});
    }
    if (r.run_into) {
      std::string then = r.run_from_main
                             ? "its `E:` then ends the lesson"
                             : "its `E:` then returns from the routine that ran into it";
      // Where the E: goes: above the remarks that tell of the routine, if it has some.
      std::vector<finding_note> notes{note_at_end(r.caller, "the routine is called here")};
      // A heading of 0 means that no remarks belong to the routine. Otherwise both the finding and
      // the note move up to the first of the remarks, so that the `E:` is not put between them and
      // their routine. The width of 0 marks that line to its end.
      if (routine.heading != 0) {
        notes.push_back(
            note_at(routine.heading, 1,
                    "put `E:` on a line of its own here, above the remarks of " + name));
        add(rule_id::fall_into_routine, routine.heading, 1, 0,
            "the lines above run on into the routine " + name + " without an `E:`: " + then,
            std::move(notes));
        return;
      }
      notes.push_back(note_at(routine.first, 1, "put `E:` on a line of its own before " + name));
      add(rule_id::fall_into_routine, routine.first, routine.label_column, width,
          "the lines above run on into the routine " + name + " without an `E:`: " + then,
          std::move(notes));
    }
  }

  void report_unreached(const unreached_fact& u) {
    // The finding is placed by pilot's number, but the message names lines as the editor counts
    // them, so both ends go through `physical`.
    std::string message = u.first_code == u.last_code
                              ? "this line is never run"
                              : "lines " + std::to_string(physical(u.first_code)) + " to " +
                                    std::to_string(physical(u.last_code)) + " are never run";
    add(rule_id::unreachable, u.first_code, u.column, 0, message, why_unreached(u.first));
  }

  // Looks for the reason in the block just above, then in the block's own label. The first that
  // applies is the only one given.
  std::vector<finding_note> why_unreached(int b) const {
    if (b == 0) return {};
    const block& above = at(b - 1);
    // Only an `E:` or `J:` without a condition explains it: one with a condition could also let
    // the lesson go on into this block.
    if (above.condition == conditioner_kind::none && above.ends == block_end::end) {
      return {note_at_end(b - 1, "the `E:` above ends the lesson, or returns from a routine")};
    }
    if (above.condition == conditioner_kind::none && above.ends == block_end::jump) {
      return {note_at_end(b - 1, "the `J:` above always jumps away")};
    }
    // The block above does not itself keep the lesson out, so what is left to say is that no jump
    // reaches this label.
    if (at(b).label != nullptr) {
      return {note_at(at(b).first, at(b).label_column,
                      "no jump that is run goes to " + quoted(at(b).label_name()))};
    }
    // Without a label there is no more to tell, and the finding stands without a note.
    return {};
  }

  // Handles two kinds of loop: one with no way out at all, reported at the jump that closes it,
  // and one that only a right answer ends, reported at its `A:`.
  void report_loop(const loop_fact& l) {
    if (l.endless) {
      // A negative `closing` means that no closing block is recorded; the end of the loop's head
      // is marked instead.
      add_at_end(rule_id::endless_loop, l.closing >= 0 ? l.closing : l.head,
                 "this jump closes a loop with no way out: the lesson runs round it for ever");
      return;
    }
    // The note shows a counting jump back to the loop's own label, so that it can be copied into
    // the lesson; where the head has no label, `*AGAIN` stands in for one.
    add(rule_id::retry_loop, l.ask_line, l.ask_column, 0,
        "this `A:` is in a loop that only a right answer can end: once the learner's input "
        "ends, pilot takes the last answer again and again, for ever",
        {note_at(at(l.head).first, 1,
                 "count the tries, as in `C: #TRIES = #TRIES + 1`, and leave the loop after the "
                 "last one, as in " +
                     quoted("J(#TRIES < 3): " + (at(l.head).label != nullptr
                                                     ? at(l.head).label_name()
                                                     : std::string("*AGAIN"))))});
  }

  void report_loop_counter(const loop_counter_fact& l) {
    const block& jump = at(l.jump);
    std::string name = quoted(*l.name);
    std::string label = quoted(at(jump.target).label_name());
    if (l.reset_line == 0) {
      add_at_end(rule_id::loop_counter, l.jump,
                 "no line of the loop back to " + label + " changes " + name +
                     ": this condition goes the same way each time round, so it does not "
                     "count the times round",
                 {note_at(at(jump.target).first, at(jump.target).label_column,
                          "count inside the loop, as in " +
                              quoted("C: " + *l.name + " = " + *l.name + " + 1"))});
      return;
    }
    // Here a line in the loop sets the variable afresh, so the finding goes to that line and the
    // jump only gets a note.
    add(rule_id::loop_counter, l.reset_line, l.reset_column, 0,
        "this line sets " + name + " again each time round the loop back to " + label +
            ", so the condition of the `J:` on line " + std::to_string(physical(jump.last)) +
            " goes the same way every time: it does not count the times round",
        {note_at_end(l.jump, name + " is tested here"),
         note_at(at(jump.target).first, at(jump.target).label_column,
                 "set it before this label line, once")});
  }

  // Three cases, tested in this order: a jump into a routine that no `U:` calls, a jump into one
  // that is called, and a jump out of a routine. The first two share a rule and offer `U:` for
  // `J:`; the third has a rule of its own and no fix.
  void report_routine_jump(const routine_jump_fact& j) {
    const block& jump = at(j.jump);
    std::string name = quoted(at(j.routine).label_name());
    std::vector<finding_note> notes;
    // Added before the cases part, so the place of the call comes first among the notes whenever
    // it is known.
    if (j.caller >= 0) notes.push_back(note_at_end(j.caller, "`U:` calls the routine here"));
    if (j.into && j.caller < 0) {
      // No U: calls it, but it is written as a routine: its E: comes right after its lines.
      notes.push_back(note_at_end(j.jump,
                                  "did you mean `U:`, which comes back to the next line "
                                  "at the `E:`?"));
      add_at_end(rule_id::jump_to_routine, j.jump,
                 name +
                     " ends with `E:`, which ends the lesson: after this `J:` the lines "
                     "below it are never run",
                 std::move(notes));
      // `add` leaves `out_` as it was when the rule is off; the fix must go only to the finding
      // just made, so its rule is compared too.
      if (!out_->empty() && out_->back().f.rule == rule_id::jump_to_routine) {
        offer_use_for_jump(out_->back().f, jump);
      }
      return;
    }
    if (j.into) {
      notes.push_back(note_at_end(j.jump,
                                  "did you mean `U:`, which comes back to the next line "
                                  "at the routine's `E:`?"));
      add_at_end(rule_id::jump_to_routine, j.jump,
                 name +
                     " is a routine that ends with `E:`: after this `J:` no routine is "
                     "running, so its `E:` ends the lesson",
                 std::move(notes));
      if (!out_->empty() && out_->back().f.rule == rule_id::jump_to_routine) {
        offer_use_for_jump(out_->back().f, jump);
      }
      return;
    }
    // What remains are jumps that leave the routine, where changing the letter to `U` would not
    // close the open call.
    notes.push_back(note_at_end(j.jump,
                                "end the routine with `E:`: pilot then goes on after the "
                                "`U:` that called it"));
    add_at_end(rule_id::routine_left_by_jump, j.jump,
               "this `J:` leaves the routine " + name +
                   " without `E:`, so its call stays open: the next `E:` returns to the line "
                   "after the `U:` instead of ending the lesson, and each call opens one more, "
                   "until pilot ends the lesson with " +
                   pilot_message(ERR_NESTING),
               std::move(notes));
  }

  // The fact holds only places: `use` leads to the exposed use, and the variable number found
  // there leads to the name.
  void report_uncreated(const uncreated_use& u) {
    const exposed_use& use = facts_.paths.exposed[static_cast<size_t>(u.use)];
    const std::string& name = *facts_.paths.names[static_cast<size_t>(use.variable)];
    std::string reported =
        ", and pilot reports " + pilot_message(ERR_UNDEFINED_VARIABLE, name) + " here";
    // No block before this one is on the path, so the lesson comes here first from its top and
    // there is no other line to point at.
    if (u.via < 0) {
      add(rule_id::undefined_on_some_paths, use.line, use.column, use.width,
          quoted(name) +
              " is not created yet when the lesson first comes to this line: no `C:` "
              "or `A:` above it has run" +
              reported);
      return;
    }
    add(rule_id::undefined_on_some_paths, use.line, use.column, use.width,
        quoted(name) + " is created on some paths to this line only: coming from line " +
            std::to_string(physical(at(u.via).last)) +
            ", the lesson reaches it before any `C:` or `A:` has created it" + reported,
        {note_at_end_line(u.via, "the path without " + quoted(name) + " comes from here")});
  }

  // The width of the label is found as in `report_routine`.
  void report_routine_at_start(const routine_at_start_fact& r) {
    const block& routine = at(r.routine);
    std::string name = quoted(routine.label_name());
    int width = static_cast<int>(routine.label_name().size()) - (routine.label_column - 1);
    add(rule_id::routine_at_start, routine.first, routine.label_column, width,
        "the lesson begins in the routine " + name +
            ": nothing jumps over it, so its `E:` ends the lesson before the lines below it run",
        {note_at_end(r.caller, "`U:` calls the routine here"),
         note_at(routine.first, routine.label_column,
                 "put the routines after the `E:` that ends the main part, or begin the lesson "
                 "with a `J:` over them")});
  }

  // How a conditional J: is written, for a message.
  static std::string jump_written(const block& b) {
    switch (b.condition) {
      case conditioner_kind::yes: return "`JY:`";
      case conditioner_kind::no: return "`JN:`";
      default: return "`J:` with its condition";
    }
  }

  // Marks the label that the lines above run into, and puts the note at the last code line of
  // those above, where the missing jump belongs.
  void report_branch_fall(const branch_fall_fact& b) {
    const block& target = at(b.target);
    const block& branch = at(b.branch);
    const std::string& exit = at(b.exit).label_name();
    std::string name = quoted(target.label_name());
    int width = static_cast<int>(target.label_name().size()) - (target.label_column - 1);
    add(rule_id::fall_into_branch, target.first, target.label_column, width,
        "the lines above run on into " + name + ", where the " + jump_written(at(b.jump)) +
            " on line " + std::to_string(physical(at(b.jump).last)) +
            " jumps over them: a learner it does not send there is shown the lines above, and "
            "then these as well",
        {note_at(branch.last_code, 1,
                 "end these lines with " + quoted("J: " + exit) + ", to go on where " + name +
                     " goes on")});
    // The fix below is written into the finding just made, which is absent when the rule is off.
    if (out_->empty() || out_->back().f.rule != rule_id::fall_into_branch) return;
    // The fix would name the exit label, so with an indented one the finding is left with its note
    // alone.
    if (at(b.exit).label_column != 1) return;  // a jump does not name an indented label so
    finding& f = out_->back().f;               // a guess: not safe
    f.has_fix = true;
    f.fix.line = physical(target.first);
    f.fix.column = facts_.lines.column(target.first);
    // An end equal to the start replaces nothing: the text goes in before the target's label line.
    // Its closing newline keeps that label on a line of its own.
    f.fix.end_column = f.fix.column;
    f.fix.char_column = facts_.lines.char_column(target.first);
    f.fix.char_end_column = f.fix.char_column;
    f.fix.text = "J: " + exit + "\n";
    f.fix.safe = false;
  }

  void report_menu_part(const menu_part_fact& m) {
    const block& jump = at(m.jump);
    std::string name = quoted(at(m.part).label_name());
    add_at_end(
        rule_id::menu_part_end, m.jump,
        name +
            " ends with `E:`, and after this `J:` no routine is running: that `E:` ends "
            "the lesson, and the learner never comes back here",
        {note_at_end(m.end, "the `E:` that ends the lesson"),
         note_at_end(m.jump, "did you mean `U:`, which comes back to the next line at the `E:`?")});
    // As for the other fixes, only a finding that was really added may get the new letter.
    if (out_->empty() || out_->back().f.rule != rule_id::menu_part_end) return;
    offer_use_for_jump(out_->back().f, jump);
  }

  // The calls already open are numbered from 1 in the order of the list, and `last` is the one
  // after them: with 3 open calls the notes say 1 to 3 and the message says 4.
  void report_nesting(const nesting_fact& n) {
    std::vector<finding_note> calls;
    for (size_t i = 0; i < n.calls.size(); i++) {
      calls.push_back(
          note_at_end(n.calls[i], "call number " + std::to_string(i + 1) + " is open here"));
    }
    add_at_end(rule_id::nesting_depth, n.last,
               "this `U:` can be routine call number " + std::to_string(n.calls.size() + 1) +
                   " open at once: pilot allows " + std::to_string(MAX_ROUTINE_DEPTH) +
                   " and ends the lesson with " + pilot_message(ERR_NESTING),
               std::move(calls));
  }

  // Recursion that no condition can stop goes under `nesting_depth`, since the lesson is sure to
  // hit the limit; the rule `recursion` is for calls that may still end in time. Turning one of
  // the rules off leaves the other at work.
  void report_recursion(const recursion_fact& r) {
    std::string name = quoted(at(r.routine).label_name());
    if (r.endless) {
      add_at_end(rule_id::nesting_depth, r.caller,
                 "every call of " + name +
                     " calls it again before an `E:` can end it: call number " +
                     std::to_string(MAX_ROUTINE_DEPTH + 1) + " ends the lesson with " +
                     pilot_message(ERR_NESTING));
    } else {
      add_at_end(rule_id::recursion, r.caller,
                 name + " calls itself: pilot allows " + std::to_string(MAX_ROUTINE_DEPTH) +
                     " routine calls open at once, so its condition must stop it before that");
    }
  }

  const lesson_facts& facts_;
  const flow_facts& flow_;
  const rule_set& rules_;
  // Points at the vector of the running `report` call and is replaced by the next one.
  std::vector<flow_finding>* out_ = nullptr;
};

// Words every fact once, keeps only line, kind and place of each finding, and drops the words.
// This settles which findings exist before any line is asked for, including which rules are off.
flow_findings::flow_findings(const lesson_facts& facts, const flow_facts& flow,
                             const rule_set& rules)
    : reporter_(std::make_unique<reporter>(facts, flow, rules)) {
  for (uint8_t kind = 0; kind < FACT_KINDS; kind++) {
    for (size_t i = 0, n = reporter_->count(kind); i < n; i++) {
      // Cleared for each fact, so that `k` counts that fact's findings from 0, just as `at_line`
      // will see them.
      scratch_.clear();
      reporter_->report(kind, i, scratch_);
      for (size_t k = 0; k < scratch_.size(); k++) {
        items_.push_back(
            item{scratch_[k].line, static_cast<uint32_t>(i), kind, static_cast<uint8_t>(k)});
      }
    }
  }
  scratch_.clear();
  // A stable sort, so that findings on the same line stay in the order of their kinds and facts.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const item& a, const item& b) { return a.line < b.line; });
}

// Defined here because `reporter` is only declared in the header, and unique_ptr needs the whole
// class to delete it.
flow_findings::~flow_findings() = default;

// `next_` only moves forward, so a line can be asked for once: a second call for it, or one for an
// earlier line, adds nothing. Findings on lines that were passed over are dropped.
void flow_findings::at_line(line_no line, std::vector<flow_finding>& out) {
  while (next_ < items_.size() && items_[next_].line < line) next_++;
  for (; next_ < items_.size() && items_[next_].line == line; next_++) {
    const item& at = items_[next_];
    scratch_.clear();
    // Words the whole fact again although one finding is wanted; the others are thrown away.
    // `which` is a valid place only because the fact gives the same findings as in the
    // constructor.
    reporter_->report(at.kind, at.index, scratch_);
    out.push_back(std::move(scratch_[at.which]));
  }
}

}  // namespace pilot::check
