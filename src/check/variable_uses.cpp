// src/check/variable_uses.cpp: creations and exposed uses, line by line.
#include "check/variable_uses.h"

#include <algorithm>

#include "base/char_class.h"
#include "base/scanner.h"
#include "check/char_columns.h"
#include "check/condition_walk.h"
#include "check/first_token.h"
#include "check/references.h"

namespace pilot::check {

// Gives each name a small number, in order of first request, which indexes both paths_.names and
// the stamp vectors. It also leaves last_entry_ on the name's table entry, which used_as_number()
// and create() rely on right after the call. The cached name spares a lookup when the same one is
// asked for again.
int use_survey::id_of(std::string_view name) {
  if (last_name_ != nullptr && *last_name_ == name) return last_id_;
  auto at = variables_.find(name);
  if (at == variables_.end()) at = variables_.emplace(std::string(name), variable_entry{}).first;
  if (at->second.id < 0) {
    at->second.id = static_cast<int>(paths_.names.size());
    paths_.names.push_back(&at->first);  // the table's keys stay where they are
  }
  last_name_ = &at->first;
  last_entry_ = &at->second;
  last_id_ = at->second.id;
  return last_id_;
}

// A stamp holds the block or epoch in which something last happened to a variable, so moving to a
// new number outdates old stamps without clearing them. The vector grows on demand: asking for id
// 5 in a vector of 3 makes it 6 long, the new slots at -1. The reference returned lasts only until
// the same vector grows again.
int& use_survey::stamp(std::vector<int>& stamps, int id) {
  if (static_cast<size_t>(id) >= stamps.size()) stamps.resize(static_cast<size_t>(id) + 1, -1);
  return stamps[static_cast<size_t>(id)];
}

// Starts a new match: what a CY: or CN: created under the last one no longer vouches for later
// lines. The stamps expire by number, but the two lists hold bare ids and must be emptied.
void use_survey::next_epoch() {
  match_epoch_++;
  yes_created_.clear();
  no_created_.clear();
}

void use_survey::use(std::string_view name, const source_line& line, const char* at,
                     conditioner_kind when) {
  int id = id_of(name);
  // Safe behind a creation in the block; and only the first exposed use of a block counts.
  if (stamp(created_in_, id) == block_ || stamp(used_in_, id) == block_) return;
  // A TY: behind a CY: of the same match runs only where the CY: ran.
  if (when == conditioner_kind::yes && stamp(yes_epoch_, id) == match_epoch_) return;
  // Likewise for a TN: behind a CN:.
  if (when == conditioner_kind::no && stamp(no_epoch_, id) == match_epoch_) return;
  // Stamped only once the use is known to be exposed: a TY: covered by its CY: must not hide a
  // later plain T: in the same block, which is still exposed.
  stamp(used_in_, id) = block_;
  paths_.exposed.push_back(exposed_use{block_, id, line.number,
                                       static_cast<int>(at - line.text) + 1,
                                       static_cast<int>(name.size())});
}

// Marks the variable for the whole lesson, whether or not the use is exposed; the rule on `A:
// #NAME` reads this flag.
void use_survey::used_as_number(std::string_view name) {
  id_of(name);
  last_entry_->by_number_use = true;
}

void use_survey::create(const std::string& name, const statement& st) {
  int id = id_of(name);
  (st.letter == 'A' ? last_entry_->by_accept : last_entry_->by_compute) = true;
  if (st.letter == 'C' && (st.parts.conditioner == conditioner_kind::yes ||
                           st.parts.conditioner == conditioner_kind::no)) {
    last_entry_->by_match_compute = true;
  }
  // Only a creation certain to happen in this block is recorded below. One under a relation stays
  // uncertain: it sets the flags above but leaves no creation and no stamp.
  bool always = st.parts.conditioner == conditioner_kind::none;
  // CY: and CN: of the same match: one of them runs, whatever the match found.
  if (st.parts.conditioner == conditioner_kind::yes && stamp(yes_epoch_, id) != match_epoch_) {
    stamp(yes_epoch_, id) = match_epoch_;
    yes_created_.push_back(id);
  }
  if (st.parts.conditioner == conditioner_kind::no && stamp(no_epoch_, id) != match_epoch_) {
    stamp(no_epoch_, id) = match_epoch_;
    no_created_.push_back(id);
  }
  // `CY: #N = 1` followed by `CN: #N = 2` gives both stamps the current epoch, so #N counts as
  // created. An M: between them raises the epoch, and the first stamp no longer matches.
  if (stamp(yes_epoch_, id) == match_epoch_ && stamp(no_epoch_, id) == match_epoch_) always = true;
  if (!always || stamp(created_in_, id) == block_) return;
  stamp(created_in_, id) = block_;
  paths_.creations.push_back(creation{block_, id, created_when::always});
}

// Records the first assignment of each kind to a number variable in a block; text variables are
// passed over.
void use_survey::assign(const std::string& name, const source_line& line, const statement& st,
                        assignment_kind kind) {
  if (name[0] != '#') return;
  int id = id_of(name);
  // A line with a condition may not run, so even a constant does not settle the value after it.
  if (st.parts.conditioner != conditioner_kind::none) kind = assignment_kind::other;
  int& stamp_of = stamp(assigned_in_[static_cast<size_t>(kind)], id);
  if (stamp_of == block_) return;
  stamp_of = block_;
  paths_.assigned.push_back(
      number_assignment{block_, id, line.number, static_cast<int>(st.start - line.text) + 1, kind});
}

// A J:, U: or E: with a Y or N ends the block: what a CY: or CN: of the same match created is
// created on the way it takes, or on the way it does not.
void use_survey::end_block_line(const statement& st) {
  conditioner_kind c = st.parts.conditioner;
  if (c != conditioner_kind::yes && c != conditioner_kind::no) return;
  // For a JY:, what a CY: created exists where the jump is taken, and what a CN: created exists
  // where it is not; for a JN: the two lists change places.
  const std::vector<int>& same = c == conditioner_kind::yes ? yes_created_ : no_created_;
  const std::vector<int>& other = c == conditioner_kind::yes ? no_created_ : yes_created_;
  for (int id : same) {
    // A variable already created for certain in this block has its record, which covers both ways
    // out.
    if (stamp(created_in_, id) != block_) {
      paths_.creations.push_back(creation{block_, id, created_when::taken});
    }
  }
  for (int id : other) {
    if (stamp(created_in_, id) != block_) {
      paths_.creations.push_back(creation{block_, id, created_when::not_taken});
    }
  }
}

// The references of a text pilot expands (src/lang/interpolate.cpp's rule).
void use_survey::use_references(const source_line& line, const char* text, const std::string& self,
                                conditioner_kind when) {
  each_reference(text, [&](std::string_view name, const char* at) {
    // A C: line has already created its own target, so the target inside its value is no exposed
    // use; other callers pass an empty `self`.
    if (name != self) use(name, line, at, when);
  });
}

// Records the variables an expression reads and sorts the assignment by what its value depends on.
// `#N = 5` is a reset, `#N = #N + 1` is determined by its own variable, and `#N = #M + 1` is
// other.
assignment_kind use_survey::use_expression(const source_line& line, const char* text, int from,
                                           const std::string& self, bool always) {
  while (is_blank(static_cast<unsigned char>(text[from]))) from++;
  scanner s{text};
  s.pos = from;
  expression_walk walk = walk_expression(s, nullptr, true);
  computed_.define(self, walk, line.number, static_cast<int>(text - line.text) + from + 1, always);
  for (const variable_use& v : walk.variables) {
    // Comes before the test for `self`: `#N = #N + 1` does compute with #N, though it exposes no
    // use of it.
    used_as_number(v.name);
    if (v.name != self) use(v.name, line, text + v.at);
  }
  // Errors are sorted out first, since the variables gathered up to an error do not tell what the
  // line assigns.
  if (walk.error != 0 || walk.fatal != 0) return assignment_kind::other;
  if (walk.value_known) return assignment_kind::reset;
  bool only_self = std::all_of(walk.variables.begin(), walk.variables.end(),
                               [&](const variable_use& v) { return v.name == self; });
  return only_self ? assignment_kind::determined : assignment_kind::other;
}

void use_survey::use_condition(const source_line& line, const statement& st) {
  condition_walk c = walk_condition(st.operand, nullptr, false);
  // A condition that cannot be split into two sides yields no uses. Otherwise left_place() and
  // right_place() turn a place within a side into one within the operand.
  if (c.split_code != 0) return;
  for (const variable_use& v : c.left.variables) {
    used_as_number(v.name);
    use(v.name, line, st.operand + left_place(c, v.at));
  }
  for (const variable_use& v : c.right.variables) {
    used_as_number(v.name);
    use(v.name, line, st.operand + right_place(c, v.at));
  }
}

// Takes the lines in reading order, with the lines of a block together: the stamps and the current
// match carry over from one call to the next. A change of block number ends the match too.
void use_survey::take(const source_line& line, const statement& st, int block,
                      const char_columns& chars) {
  chars_ = &chars;
  if (block != block_) {
    block_ = block;
    next_epoch();
  }
  if (st.kind == statement_kind::continuation) return use_references(line, st.start + 1, "");
  if (st.kind != statement_kind::instruction) return;
  // The condition is read before the statement acts, so a variable it tests counts as exposed even
  // when the same line goes on to create it.
  if (st.parts.has_colon && st.parts.conditioner == conditioner_kind::relation) {
    use_condition(line, st);
  }
  const char* text = st.parts.text;
  switch (st.letter) {
    case 'T': use_references(line, text, "", st.parts.conditioner); break;
    case 'A': {
      first_token target = read_first_token(text);
      // A missing, overlong or signless operand creates nothing.
      if (target.present && !target.too_long &&
          is_sigil(static_cast<unsigned char>(target.text[0]))) {
        create(target.text, st);
        // An answer can be any number, hence the kind other.
        assign(target.text, line, st, assignment_kind::other);
      }
      break;
    }
    case 'C': {
      scanner s{text};
      const char* name = next_token(s);
      if (name == nullptr || !is_sigil(static_cast<unsigned char>(name[0]))) break;
      std::string target = name;
      create(target, st);  // before its value is worked out: "C: #N = #N + 1" is safe
      const char* equals = next_token(s);
      // Without `=` the variable has still been created, but no value is read and no assignment
      // recorded.
      if (equals == nullptr || equals[0] != '=') break;
      if (target[0] == '$') {
        use_references(line, text + s.pos, target);
      } else {
        assignment_kind kind = use_expression(line, text, s.pos, target,
                                              st.parts.conditioner == conditioner_kind::none);
        assign(target, line, st, kind);
      }
      break;
    }
    case 'M': {
      scanner s{text};
      while (const char* t = next_token(s)) {
        if (!is_sigil(static_cast<unsigned char>(t[0]))) continue;
        use(t, line, text + s.start, st.parts.conditioner);
        // The variable's first place as a keyword.
        size_t before = static_cast<size_t>(text - line.text) + static_cast<size_t>(s.start);
        int column = line.column + static_cast<int>(before);
        // try_emplace leaves an earlier place alone, so later keywords do not move it.
        keywords_.try_emplace(t, place{line.physical, column, chars_->of(column)});
      }
      // Comes after the keywords, whose uses under a Y or N still depend on the match before this
      // one.
      next_epoch();
      break;
    }
    case 'J':
    case 'U':
    // These three share one treatment; without a Y or N, end_block_line() records nothing.
    case 'E': end_block_line(st); break;
    default: break;
  }
}

}  // namespace pilot::check
