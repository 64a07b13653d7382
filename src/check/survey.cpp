// src/check/survey.cpp: the first reading: labels, variables, blocks.
#include "check/survey.h"

#include <algorithm>
#include <cstring>

#include "base/ascii_case.h"
#include "base/char_class.h"
#include "base/relation_text.h"
#include "base/scanner.h"
#include "base/statement.h"
#include "check/char_columns.h"
#include "check/first_token.h"
#include "check/references.h"

namespace pilot::check {

// The one empty string lives until the program ends, so a reference or pointer to it stays valid
// however long a block is kept.
const std::string& block::no_label() {
  static const std::string none;
  return none;
}

line_no line_map::physical(line_no number) const {
  // Every piece behind the first of a physical line lies one line further from the editor's
  // count.
  auto behind = std::upper_bound(pieces_.begin(), pieces_.end(), number,
                                 [](line_no n, const piece& p) { return n < p.number; });
  return number - static_cast<line_no>(behind - pieces_.begin());
}

// Null means that the line begins its physical line, since only lines that start further right are
// recorded. The two column functions below therefore answer 1 for it.
const line_map::piece* line_map::find(line_no number) const {
  auto at = std::lower_bound(pieces_.begin(), pieces_.end(), number,
                             [](const piece& p, line_no n) { return p.number < n; });
  return at != pieces_.end() && at->number == number ? &*at : nullptr;
}

int line_map::column(line_no number) const {
  const piece* p = find(number);
  return p != nullptr ? p->column : 1;
}

int line_map::char_column(line_no number) const {
  const piece* p = find(number);
  return p != nullptr ? p->char_column : 1;
}

// The result of one call is the `h` of the next, so two readings agree only when they pass the
// same lines in the same order.
uint64_t add_line_to_digest(uint64_t h, const source_line& line) {
  return add_to_digest(h, reinterpret_cast<const unsigned char*>(line.text),
                       static_cast<size_t>(line.taken));
}

namespace {

void too_many_bytes(std::string& problem) {
  problem =
      "is longer than " + std::to_string(MAX_CHECKED_LESSON_BYTES) + " bytes: this is not a lesson";
}

}  // namespace

// `physical_length` is the caller's running sum over the pieces of a physical line: it starts at 0
// and must be handed back unchanged with the next line.
bool line_is_readable(const source_line& line, uint64_t& physical_length, std::string& problem) {
  // This tests where the line begins. A last line that begins within the limit and ends past it
  // gets through, so survey_lesson tests the end of the reading as well.
  if (line.offset > MAX_CHECKED_LESSON_BYTES) {
    too_many_bytes(problem);
    return false;
  }
  // nul_at is negative when the line holds no NUL. A NUL further into the lesson does not end the
  // reading here.
  if (line.nul_at >= 0 && line.offset + static_cast<uint64_t>(line.nul_at) < BINARY_SNIFF_BYTES) {
    problem = "holds NUL bytes, as a binary file does: it is not a lesson";
    return false;
  }
  // The characters of the physical line, its line end not counted.
  physical_length = line.column == 1 ? 0 : physical_length;
  // A line of 600 characters arrives in pieces of 255, 255 and 90, which add up to 600. Only the
  // last has a line feed to subtract.
  physical_length += static_cast<uint64_t>(line.taken - (line.line_feed ? 1 : 0));
  if (physical_length > MAX_CHECKED_LINE_BYTES) {
    problem = "line " + std::to_string(line.physical) + " is longer than " +
              std::to_string(MAX_CHECKED_LINE_BYTES) + " characters: this is not a lesson";
    return false;
  }
  return true;
}

namespace {

class surveyor {
 public:
  explicit surveyor(lesson_facts& facts)
      : facts_(facts),
        uses_(facts.paths, facts.variables, facts.keyword_variables, facts.computed) {}

  // The character column behind the last line taken, on its physical line.
  int char_column_behind() const { return chars_.next_start(); }

  void take(const source_line& line) {
    facts_.line_count = line.number;
    int char_start = chars_.take(line);
    if (line.column > 1) facts_.lines.add_piece(line.number, line.column, char_start);
    statement st = read_statement(line.text);
    line_no heading = remarks_from_;
    if (st.kind == statement_kind::remark && remarks_from_ == 0) remarks_from_ = line.number;
    if (st.kind != statement_kind::remark && st.kind != statement_kind::empty) remarks_from_ = 0;
    if (st.kind == statement_kind::label || facts_.blocks.empty() || block_closed_) begin(line);
    if (st.kind == statement_kind::label) facts_.blocks.back().heading = heading;
    block& b = facts_.blocks.back();
    b.last = line.number;
    uses_.take(line, st, static_cast<int>(facts_.blocks.size()) - 1, chars_);
    note_sign_uses(line, st);
    switch (st.kind) {
      case statement_kind::label: note_label(line, st); break;
      case statement_kind::instruction:
        note_instruction_order(line, st);
        if (st.letter == 'T') {
          b.last_continuations = 0;
          b.types = true;
        }
        continuation_run_ = false;
        instruction(line, st, b);
        break;
      case statement_kind::continuation:
        if (!continuation_run_) note_continuation_after(line);
        if (!continuation_run_) b.last_continuations = line.number;
        b.types = true;
        continuation_run_ = true;
        note_code(line, st, b);
        break;
      case statement_kind::unknown: note_code(line, st, b); break;
      case statement_kind::empty:
      case statement_kind::remark: break;
    }
  }

 private:
  void begin(const source_line& line) {
    facts_.blocks.emplace_back();
    facts_.blocks.back().first = line.number;
    block_closed_ = false;
    number_accept_ = 0;
    open_match_ = early_match_ = 0;
    asked_ = false;
    answered_match_ = 0;
    yes_pending_ = false;
    after_yes_ = 0;
    answer_set_.clear();
    above_ = above_that_ = instruction_seen{};
    continuation_run_ = false;
  }

  void note_code(const source_line& line, const statement& st, block& b) {
    if (b.first_code == 0) {
      b.first_code = line.number;
      b.first_code_column = static_cast<uint16_t>(st.start - line.text + 1);
    }
    b.last_code = line.number;
  }

  void note_label(const source_line& line, const statement& st) {
    block& b = facts_.blocks.back();
    // The whole line is the key, blanks in front included. The block points at the key inside the
    // map, so the entry must stay where it is while blocks are in use.
    auto [at, added] = facts_.labels.try_emplace(line.text);
    label_def& entry = at->second;
    b.label = &at->first;
    b.label_column = static_cast<uint16_t>(st.start - line.text + 1);
    // The first label line of a name gives the place and the block. A later one only raises the
    // count, though its own block points at the same key.
    if (entry.count++ == 0) {
      entry.line = line.number;
      entry.physical = line.physical;
      // This column is on the physical line, while b.label_column counts within the piece.
      // chars_.of can turn it into characters because chars_ has just taken this line.
      entry.column = line.column + static_cast<int>(st.start - line.text);
      entry.char_column = chars_.of(entry.column);
      entry.indented = st.start != line.text;
      entry.block = static_cast<int>(facts_.blocks.size()) - 1;
    }
  }

  void instruction(const source_line& line, const statement& st, block& b) {
    note_code(line, st, b);
    const char* text = st.parts.text;
    conditioner_kind condition = st.parts.conditioner;
    note_open_match(line, st);
    note_right_answer_loop(line, st, b);
    switch (st.letter) {
      case 'A': {
        if (!b.has_accept) {
          b.accept_line = line.number;
          b.accept_column = static_cast<uint16_t>(st.start - line.text + 1);
        }
        b.has_accept = true;
        b.answer = answer_effect::untested;
        b.untested_line = line.number;
        b.untested_column = static_cast<uint16_t>(st.start - line.text + 1);
        number_accept_ = 0;
        if (text[0] == '\0') break;
        first_token target = read_first_token(text);
        if (target.present && !target.too_long && target.text[0] == '#') {
          number_accept_ = line.number;  // (use_survey notes the variable as created)
        }
        break;
      }
      case 'M':
        b.has_match = true;
        // An M: that may not run leaves a new answer as untested as it was.
        if (condition == conditioner_kind::none) b.answer = answer_effect::tested;
        if (number_accept_ != 0) facts_.number_accepts_matched.push_back(number_accept_);
        number_accept_ = 0;
        break;
      case 'J':
      case 'U':
      case 'E':
        b.ends = st.letter == 'J'   ? block_end::jump
                 : st.letter == 'U' ? block_end::use
                                    : block_end::end;
        b.condition = condition;
        b.end_column = static_cast<uint16_t>(st.start - line.text + 1);
        if (st.letter != 'E') {
          facts_.jump_names.emplace_back(static_cast<int>(facts_.blocks.size()) - 1,
                                         jump_label_name(text));
        }
        if (condition == conditioner_kind::relation) note_guard(st.operand, b);
        block_closed_ = true;
        break;
      default: break;
    }
  }

  // A block that asks, matches and replies to a found keyword, then jumps back to its own label
  // whatever the answer.
  void note_right_answer_loop(const source_line& line, const statement& st, const block& b) {
    conditioner_kind c = st.parts.has_colon ? st.parts.conditioner : conditioner_kind::none;
    bool yes = c == conditioner_kind::yes;
    if (yes_pending_ && !yes) {
      after_yes_ = line.number;
      yes_pending_ = false;
    }
    switch (st.letter) {
      case 'A':
        asked_ = true;
        answered_match_ = 0;
        after_yes_ = 0;
        answer_set_.clear();
        return;
      case 'M':
        answered_match_ = asked_ ? line.number : 0;
        after_yes_ = 0;
        answer_set_.clear();
        return;
      case 'J':
        if (answered_match_ != 0 && after_yes_ != 0 && b.label != nullptr &&
            (c == conditioner_kind::none ||
             (c == conditioner_kind::relation && !reads_answer_set(st.operand))) &&
            jump_label_name(st.parts.text) == *b.label) {
          facts_.right_answer_loops.push_back(
              lesson_facts::right_answer_loop{after_yes_, answered_match_, line.number});
        }
        return;
      default:
        if (yes && answered_match_ != 0) yes_pending_ = true;
        if (st.letter == 'C' && (yes || c == conditioner_kind::no)) {
          first_token target = read_first_token(st.parts.text);
          if (target.present && !target.too_long) answer_set_.push_back(target.text);
        }
        return;
    }
  }

  // Whether a condition reads a variable that a CY: or CN: since the M: has set: the answer
  // then decides where the jump goes.
  bool reads_answer_set(const char* condition) const {
    const char* colon = std::strchr(condition, ':');
    bool reads = false;
    each_reference(condition, [&](std::string_view name, const char* at) {
      if (name[0] != '#' || (colon != nullptr && at > colon)) return;
      for (const std::string& set : answer_set_) reads = reads || set == name;
    });
    return reads;
  }

  // Another variable of the same name but for its sign or the case of its letters: `#LEGS` for
  // `$LEGS`, `$NAME` for `$Name`.
  static bool is_namesake(std::string_view name, std::string_view of) {
    if (name.size() != of.size() || name == of) return false;
    for (size_t i = 1; i < name.size(); i++) {
      if (ascii_lower(name[i]) != ascii_lower(of[i])) return false;
    }
    return true;
  }

  // After an A: of `$NAME` or `#NAME`: whether the lines below name it, or a namesake, before
  // the next A:.
  void note_sign_uses(const source_line& line, const statement& st) {
    bool accept = st.kind == statement_kind::instruction && st.letter == 'A';
    if (!accept && !sign_pending_.empty() &&
        (st.kind == statement_kind::instruction || st.kind == statement_kind::continuation)) {
      // The first reference to the answer's own variable, or to a namesake, settles it.
      each_reference(st.start, [&](std::string_view name, const char* at) {
        if (sign_pending_.empty()) return;
        bool own = name == sign_pending_;
        bool namesake = !own && is_namesake(name, sign_pending_);
        if (namesake) {
          facts_.accepts_with_namesake.push_back(lesson_facts::sign_mixup{
              sign_accept_, line.number, static_cast<int>(at - line.text) + 1, std::string(name)});
        }
        if (own || namesake) sign_pending_.clear();
      });
      return;
    }
    if (!accept) return;
    sign_pending_.clear();
    first_token target = read_first_token(st.parts.text);
    if (target.present && !target.too_long &&
        is_sigil(static_cast<unsigned char>(target.text[0])) && target.text.size() > 1) {
      sign_pending_ = target.text;
      sign_accept_ = line.number;
    }
  }

  // The two instructions above in the block, for continuation lines.
  void note_instruction_order(const source_line& line, const statement& st) {
    above_that_ = above_;
    above_ = instruction_seen{
        st.letter, st.parts.has_colon ? st.parts.conditioner : conditioner_kind::none, line.number};
  }
  // A continuation line below a conditional T: and an M:, C: or A: that does not share its
  // condition: the continuation goes by that line's.
  void note_continuation_after(const source_line& line) {
    bool t_above = above_that_.line != 0 && above_that_.letter == 'T' &&
                   above_that_.condition != conditioner_kind::none;
    bool other_between = above_.line != 0 && std::strchr("MCA", above_.letter) != nullptr &&
                         (above_.condition == conditioner_kind::none ||
                          (above_.condition != above_that_.condition &&
                           above_.condition != conditioner_kind::relation &&
                           above_that_.condition != conditioner_kind::relation));
    if (!t_above || !other_between) return;
    facts_.between_continuations.push_back(lesson_facts::line_between{above_.line, line.number});
  }

  // An M: without a conditioner stays open while only T: and C: lines without one follow it.
  // When an A: then takes a new answer, and a Y or N tests it before any other M:, that M: was
  // meant below the A:.
  void note_open_match(const source_line& line, const statement& st) {
    bool plain = st.parts.has_colon && st.parts.conditioner == conditioner_kind::none;
    bool yes_no = st.parts.has_colon && (st.parts.conditioner == conditioner_kind::yes ||
                                         st.parts.conditioner == conditioner_kind::no);
    // A U: calls a routine, which may test the answer as a Y or N would.
    if (early_match_ != 0 && (yes_no || st.letter == 'U')) {
      facts_.matches_before_accept.push_back(early_match_);
    }
    if (yes_no || st.letter == 'M' || st.letter == 'A' || st.letter == 'U') early_match_ = 0;
    if (st.letter == 'A') early_match_ = open_match_;
    if (st.letter == 'M' && plain) {
      open_match_ = line.number;
    } else if (!plain || (st.letter != 'T' && st.letter != 'C')) {
      open_match_ = 0;
    }
  }

  // The "#" variables a relational condition names: what decides whether the jump is taken.
  void note_guard(const char* condition, block& b) {
    relation_split split;
    // A condition that cannot be split leaves the block without guards.
    if (split_relation_text(condition, split) != 0) return;
    // The guards of a block lie side by side in the shared list: with three there already, #A > #B
    // sets guards_from to 3 and guard_count to 2.
    b.guards_from = static_cast<int>(facts_.guards.size());
    for (const relation_side* side : {&split.left, &split.right}) {
      scanner s{side->c_str()};
      while (const char* t = next_token(s)) {
        if (t[0] != '#') continue;
        // A name's id is its index in guard_names, so the map and that list must grow together. A
        // variable named twice gives two guards with one id.
        auto [entry, added] =
            guard_ids_.try_emplace(t, static_cast<int>(facts_.guard_names.size()));
        if (added) facts_.guard_names.push_back(t);
        facts_.guards.push_back(entry->second);
        b.guard_count++;
      }
    }
  }

  lesson_facts& facts_;
  use_survey uses_;
  char_columns chars_;
  line_no number_accept_ = 0;  // an A: #NAME above in the block, with no A: or M: since
  struct instruction_seen {
    char letter = '\0';
    conditioner_kind condition = conditioner_kind::none;
    line_no line = 0;
  };
  instruction_seen above_, above_that_;  // the instructions above in the block, the last first
  // For right_answer_loops: an A: in the block, the M: after it, a Y line since, and the first
  // instruction after the last Y line.
  bool asked_ = false;
  std::vector<std::string> answer_set_;  // the variables of the CY: and CN: lines since the M:
  line_no answered_match_ = 0;
  bool yes_pending_ = false;
  line_no after_yes_ = 0;
  std::string sign_pending_;  // the variable of the last A:, while nothing has named it
  line_no sign_accept_ = 0;
  line_no remarks_from_ = 0;       // the first of the remarks (and empty lines) right above
  line_no open_match_ = 0;         // an M: above in the block that nothing has tested yet
  line_no early_match_ = 0;        // such an M:, with an A: since
  bool block_closed_ = false;      // the last line was a J:, U: or E:
  bool continuation_run_ = false;  // the last line of code was a continuation line
  std::unordered_map<std::string, int> guard_ids_;
};

// The label lines behind a Ctrl-Z: pilot never reads them, but a jump may mean one of them.
void survey_after_ctrl_z(byte_source& source, line_splitter& reader, int char_column,
                         lesson_facts& facts) {
  facts.ctrl_z = true;
  facts.ctrl_z_physical = reader.physical();
  facts.ctrl_z_column = reader.column();
  facts.ctrl_z_char_column = char_column;
  // The reading goes on one byte behind the Ctrl-Z, at which the splitter has stopped.
  uint64_t offset = reader.offset() + 1;
  line_no physical = reader.physical();
  int column = reader.column() + 1;
  for (;;) {
    line_splitter tail(source, offset, physical, column);
    source_line line;
    while (tail.next(line)) {
      statement st = read_statement(line.text);
      if (st.kind == statement_kind::empty) continue;
      // An unknown statement with nothing at its start is no text either.
      if (st.kind != statement_kind::unknown || *st.start != '\0') {
        // The flag is still unset at the first such line, so later ones do not move the place.
        if (!facts.text_after_ctrl_z) facts.text_after_ctrl_z_physical = line.physical;
        facts.text_after_ctrl_z = true;
      }
      if (st.kind == statement_kind::label)
        facts.labels_after_ctrl_z.try_emplace(line.text, line.physical);
    }
    // Each further Ctrl-Z needs a new splitter behind it; a tail that stopped for another reason
    // ends the search.
    if (!tail.at_ctrl_z()) return;
    offset = tail.offset() + 1;
    physical = tail.physical();
    column = tail.column() + 1;
  }
}

}  // namespace

// On false the facts may be filled in part, up to the line that ended the reading, and are not to
// be used.
bool survey_lesson(byte_source& source, lesson_facts& facts, std::string& problem) {
  line_splitter reader(source);
  surveyor survey(facts);
  source_line line;
  uint64_t physical_length = 0;
  while (reader.next(line)) {
    // This test comes first, so a line that ends the reading enters neither the digest nor the
    // facts.
    if (!line_is_readable(line, physical_length, problem)) return false;
    facts.digest = add_line_to_digest(facts.digest, line);
    survey.take(line);
  }
  // next also returns false when a read fails, so this must be asked before the lesson counts as
  // read to its end.
  if (reader.read_error() != 0) {
    problem = std::string("cannot be read: ") + std::strerror(reader.read_error());
    return false;
  }
  if (reader.offset() > MAX_CHECKED_LESSON_BYTES) {  // its last line passes the limit
    too_many_bytes(problem);
    return false;
  }
  if (reader.at_ctrl_z()) {
    // A Ctrl-Z at column 1 begins a physical line, while the surveyor would still answer for the
    // line before it.
    int char_column = reader.column() == 1 ? 1 : survey.char_column_behind();
    survey_after_ctrl_z(source, reader, char_column, facts);
  }
  return true;
}

}  // namespace pilot::check
