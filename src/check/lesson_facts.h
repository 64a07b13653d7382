// src/check/lesson_facts.h: what the first reading of a lesson gathers, for the rules that
// need the whole lesson: its labels, its variables and its blocks.
//
// Memory grows with the labels, the variables and the jumps (J:, U:, E:), not with the other
// lines: a block is a run of lines that control enters only at its top (line 1, a label line,
// the line after a jump) and leaves only at its bottom. Columns kept here count from the first
// byte of pilot's line.
#ifndef PILOT_CHECK_LESSON_FACTS_H
#define PILOT_CHECK_LESSON_FACTS_H

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/limits.h"
#include "base/statement.h"
#include "check/computed_values.h"
#include "check/expression_walk.h"
#include "check/variable_uses.h"
#include "sys/digest.h"

namespace pilot::check {

// The first label line of a name (jumps go there), and how many lines bear that name.
struct label_def {
  line_no line = 0;      // pilot's number of the line
  line_no physical = 0;  // an editor's
  int column = 1;        // of its first byte that is not a blank
  int char_column = 1;   // the same in characters
  bool indented = false;
  bool jumped_to = false;  // some J: or U: names it exactly
  int block = -1;
  int count = 0;
};

// What a block leaves of the answer that a Y or N tests, at its bottom: as it came in, a new
// answer that no M: has tested since, or one an M: has tested.
enum class answer_effect : uint8_t { keep, untested, tested };

// How control leaves a block at its bottom.
enum class block_end { falls, jump, use, end };

struct block {
  line_no first = 0, last = 0;  // pilot's numbers of its lines
  line_no first_code = 0;       // its first line that is no remark, label or empty line
  line_no last_code = 0;
  line_no accept_line = 0;  // its first A:
  // The first of the remarks right above its label line (empty lines may stand among them),
  // which tell of the lines below it; 0 when there are none.
  line_no heading = 0;
  // The first of the continuation lines that the block types last, when it types no T: after
  // them (remarks and other instructions between them do not count); 0 when there are none.
  line_no last_continuations = 0;
  const std::string* label = nullptr;  // the label line it begins with (a key of labels)
  int target = -1;                     // the block of the label a J: or U: names; -1 for none
  int guards_from = 0;                 // its guard variables: lesson_facts::guards from here
  int guard_count = 0;
  uint16_t label_column = 1;  // where the label's "*" stands
  uint16_t first_code_column = 1;
  uint16_t end_column = 1;  // where the letter of the J:, U: or E: at its bottom stands
  uint16_t accept_column = 1;
  block_end ends = block_end::falls;
  conditioner_kind condition = conditioner_kind::none;  // of the J:, U: or E: at its bottom
  bool has_accept = false;
  bool has_match = false;
  bool types = false;  // a T: or a continuation line
  answer_effect answer = answer_effect::keep;
  line_no untested_line = 0;  // the A: of an untested answer
  uint16_t untested_column = 1;

  const std::string& label_name() const { return label != nullptr ? *label : no_label(); }
  static const std::string& no_label();
};

// Pilot's line numbers differ from an editor's below a line that pilot reads as several.
class line_map {
 public:
  // Notes that pilot's line `number` continues the physical line above it, from `column` on
  // (`char_column` in characters).
  void add_piece(line_no number, int column, int char_column) {
    pieces_.push_back(piece{number, column, char_column});
  }
  line_no physical(line_no number) const;
  int column(line_no number) const;       // of the line's first byte
  int char_column(line_no number) const;  // the same in characters

 private:
  struct piece {
    line_no number;
    int column;
    int char_column;
  };
  const piece* find(line_no number) const;
  std::vector<piece> pieces_;  // in order of number
};

struct lesson_facts {
  std::unordered_map<std::string, label_def> labels;
  std::unordered_map<std::string, line_no> labels_after_ctrl_z;  // name: physical line
  // Every variable the lesson names: how it is created, if it is.
  variable_table variables;
  // The A: #NAME lines whose answer an M: then tests as words, in order: the lesson expects
  // words there, and a word ends it.
  std::vector<line_no> number_accepts_matched;
  // The M: lines that an A: follows in their block before any line tests what they found
  // (only T: and C: lines without a conditioner between), in order: each tests the answer
  // before the A:, as if written above the line it was meant below.
  std::vector<line_no> matches_before_accept;
  // The M:, C: and A: lines that stand between a conditional T: and the continuation line
  // right below them without its condition (none, or Y where the T: has N), in order: the
  // continuation goes by them, not by the T:.
  struct line_between {
    line_no line = 0;
    line_no continuation = 0;
  };
  std::vector<line_between> between_continuations;
  // An A: whose variable the lines below it leave alone, up to the next A:, while they name a
  // namesake, the same name with the other sign or its letters in other cases (`A: $LEGS`, then
  // `#LEGS`; `A: $Name`, then `$NAME`): the A: line, that use and the name used, in order of A:
  // lines. Whether nothing else creates the other is for the
  // second reading, which knows the whole lesson.
  struct sign_mixup {
    line_no accept = 0;
    line_no use = 0;
    int use_column = 1;  // of the name, counting from the first byte of pilot's line
    std::string name;
  };
  std::vector<sign_mixup> accepts_with_namesake;
  // A block that asks, matches, answers a found keyword with Y lines and then jumps back to its
  // own label with no Y or N: a right answer is asked again. The line after its Y lines,
  // where a JY: belongs, and the jump, in order.
  struct right_answer_loop {
    line_no after_yes = 0;
    line_no match = 0;
    line_no jump = 0;
  };
  std::vector<right_answer_loop> right_answer_loops;
  // The variables that an M: takes as keywords, with the first place where one does.
  std::unordered_map<std::string, place> keyword_variables;
  variable_paths paths;      // where variables are created and used, by block
  computed_values computed;  // the expressions of the C: lines of `#` variables
  std::deque<block> blocks;  // a deque grows without moving what it holds
  // The "#" variables of the relational conditions at the bottoms of blocks, by their place
  // in guard_names.
  std::vector<int> guards;
  std::vector<std::string> guard_names;
  // The label each J: and U: names, by its block, until the targets are resolved.
  std::vector<std::pair<int, std::string>> jump_names;
  line_map lines;
  line_no line_count = 0;          // pilot's count
  uint64_t digest = DIGEST_START;  // of every line read, to tell an edit before the second reading
  bool ctrl_z = false;             // a Ctrl-Z ends the lesson early
  line_no ctrl_z_physical = 0;
  int ctrl_z_column = 1;
  int ctrl_z_char_column = 1;
  bool text_after_ctrl_z = false;  // and something other than blanks follows it
  line_no text_after_ctrl_z_physical = 0;

  // The variable oracle of the expression walks: created by some C: or A:.
  bool is_created(const std::string& name) const {
    auto known = variables.find(name);
    return known != variables.end() && known->second.created();
  }
};

// The lesson's answer to is_created, the last name asked for kept: a lesson names the same
// variable line after line.
class facts_oracle : public variable_oracle {
 public:
  explicit facts_oracle(const lesson_facts& facts) : facts_(facts) {}
  bool is_created(const std::string& name) const override {
    if (name != last_name_) {
      last_name_ = name;
      last_created_ = facts_.is_created(name);
    }
    return last_created_;
  }

 private:
  const lesson_facts& facts_;
  mutable std::string last_name_;
  mutable bool last_created_ = false;
};

}  // namespace pilot::check

#endif  // PILOT_CHECK_LESSON_FACTS_H
