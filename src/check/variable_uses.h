// src/check/variable_uses.h: where the first reading sees variables created and used, block by
// block, for the walk that asks whether each use is reached by a path on which nothing has
// created the variable yet (src/check/flow_paths.h).
//
// Memory grows with the blocks and the variables, not with the lines: a block keeps the
// variables it always creates, and the first use of each that comes before the block creates
// it (an exposed use); a use behind one is safe whatever path led to the block.
#ifndef PILOT_CHECK_VARIABLE_USES_H
#define PILOT_CHECK_VARIABLE_USES_H

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/line_splitter.h"
#include "base/statement.h"
#include "check/char_columns.h"
#include "check/computed_values.h"

namespace pilot::check {

// How the lesson creates a variable it names, and its number among them.
struct variable_entry {
  bool by_compute = false;        // the variable of a C:
  bool by_accept = false;         // the variable of an A:
  bool by_number_use = false;     // an expression or a relational condition reads its number
  bool by_match_compute = false;  // a CY: or a CN: gives it a value: it goes by an answer
  int id = -1;                    // its place in variable_paths::names, once it has one
  bool created() const { return by_compute || by_accept; }
};
// Looked up by a piece of a line as by a string, with nothing copied to ask.
struct name_hash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using variable_table = std::unordered_map<std::string, variable_entry, name_hash, std::equal_to<>>;

// A place of the lesson: an editor's line and columns.
struct place {
  line_no physical = 0;
  int column = 1;
  int char_column = 1;
};

// A use of a variable that comes before its block has created it.
struct exposed_use {
  int block = -1;
  int variable = -1;  // by its place in variable_paths::names
  line_no line = 0;   // pilot's number of the line
  int column = 1;     // counting from the first byte of pilot's line
  int width = 1;
};

// When a block creates a variable for certain: whenever it runs; or only when its J:, U: or
// E: with a Y or N is taken, or only when it is not, since a CY: or CN: since the last M:
// created it (CY: then JY: always creates on the way of the jump).
enum class created_when : uint8_t { always, taken, not_taken };

struct creation {
  int block = -1;
  int variable = -1;
  created_when when = created_when::always;
};

// A line that gives a "#" variable a value (a C: or an A:), the first of its kind in its
// block. A reset always sets it to the same number (a C: of numbers alone, with no
// conditioner), as `C: #TRIES = 0` does; a determined change always works it out from itself
// and numbers alone (`C: #TRIES = #TRIES + 1`); any other may give it what an answer decides.
enum class assignment_kind : uint8_t { reset, determined, other };

struct number_assignment {
  int block = -1;
  int variable = -1;
  line_no line = 0;  // pilot's number of the line
  int column = 1;    // of its letter, counting from the first byte of pilot's line
  assignment_kind kind = assignment_kind::other;
};

struct variable_paths {
  std::vector<const std::string*> names;    // by id: the keys of the lesson's variable table
  std::vector<creation> creations;          // by block
  std::vector<exposed_use> exposed;         // by block
  std::vector<number_assignment> assigned;  // by block
};

// Reads each line's creations and uses; lines come in order, each with its block.
class use_survey {
 public:
  // `keywords` gets the variables that an M: takes as keywords, with the first place of each.
  // `computed` gets the expression of each C: #NAME = line.
  use_survey(variable_paths& paths, variable_table& variables,
             std::unordered_map<std::string, place>& keywords, computed_values& computed)
      : paths_(paths), variables_(variables), keywords_(keywords), computed_(computed) {}

  // `chars` has taken the line: the character columns of its bytes.
  void take(const source_line& line, const statement& st, int block, const char_columns& chars);

 private:
  void use(std::string_view name, const source_line& line, const char* at,
           conditioner_kind when = conditioner_kind::none);
  void end_block_line(const statement& st);
  void next_epoch();
  void use_references(const source_line& line, const char* text, const std::string& self,
                      conditioner_kind when = conditioner_kind::none);
  // What the expression makes of the variable it gives a value: a reset (numbers alone), a
  // determined change (itself and numbers), or another.
  assignment_kind use_expression(const source_line& line, const char* text, int from,
                                 const std::string& self, bool always);
  void use_condition(const source_line& line, const statement& st);
  void create(const std::string& name, const statement& st);
  void assign(const std::string& name, const source_line& line, const statement& st,
              assignment_kind kind);
  void used_as_number(std::string_view name);
  int& stamp(std::vector<int>& stamps, int id);
  int id_of(std::string_view name);

  variable_paths& paths_;
  variable_table& variables_;
  std::unordered_map<std::string, place>& keywords_;
  computed_values& computed_;
  const char_columns* chars_ = nullptr;     // the character columns of the line's bytes
  const std::string* last_name_ = nullptr;  // the variable named last, asked for again and again
  variable_entry* last_entry_ = nullptr;
  int last_id_ = -1;
  int block_ = -1;
  int match_epoch_ = 0;  // counts M: lines and blocks: a CY: and a CN: of one epoch pair up
  // By variable: the block that created it or used it last, and the epoch of its CY: or CN:.
  std::vector<int> created_in_, used_in_, yes_epoch_, no_epoch_;
  // By variable and kind of assignment: the block of its last record.
  std::vector<int> assigned_in_[3];
  std::vector<int> yes_created_, no_created_;  // the variables of this epoch's CY: and CN:
};

}  // namespace pilot::check

#endif  // PILOT_CHECK_VARIABLE_USES_H
