// src/check/label_advice.cpp: guessing the label a jump meant.
#include "check/label_advice.h"

#include "base/ascii_case.h"
#include "base/char_class.h"
#include "base/statement.h"
#include "base/trim.h"
#include "sys/edit_distance.h"

namespace pilot::check {

namespace {

// Also the limit handed to edit_distance; candidate() starts its best distance one above it, so a
// larger result is not taken.
constexpr int MAX_SPELLING_DISTANCE = 2;

}  // namespace

// One star goes and inner blanks stay: " *Ask " gives "ask", but "* Ask" gives " ask". A lone "*"
// gives an empty key, which candidate() refuses to match.
std::string loose_label_key(const std::string& name) {
  std::string_view core = trim_blanks(name);
  if (!core.empty() && core[0] == '*') core.remove_prefix(1);
  return ascii_lower(core);
}

// The result is a zero-based offset: for "*ASK T:Ready?" the star is at 0, the blank at 4 and the
// result is 5. It is at least 2 when not -1, so callers may subtract 1 from it.
int instruction_after_label(const std::string& line) {
  size_t star = line.find_first_not_of(" \t");
  if (star == std::string::npos || line[star] != '*') return -1;
  size_t blank = line.find_first_of(" \t", star);
  if (blank == std::string::npos) return -1;
  size_t at = line.find_first_not_of(" \t", blank);
  if (at == std::string::npos) return -1;
  statement st = read_statement(line.c_str() + at);
  const char* operand = st.operand;
  bool colon_close = operand[0] == ':' || operand[0] == '(' ||
                     ((operand[0] == 'Y' || operand[0] == 'N') && operand[1] == ':');
  bool instruction = st.kind == statement_kind::instruction && st.parts.has_colon;
  bool remark = st.kind == statement_kind::remark;
  return (instruction || remark) && colon_close ? static_cast<int>(at) : -1;
}

// Keeps a reference, so the facts must outlive the advisor, and they must be complete before the
// first question, when index() reads them once.
label_advisor::label_advisor(const lesson_facts& facts) : facts_(facts) {}

void label_advisor::index() {
  indexed_ = true;
  const lesson_facts& facts = facts_;
  // Where two labels share a key, the first in the lesson stands for it.
  for (const auto& [name, entry] : facts.labels) {
    auto [at, added] = by_key_.try_emplace(loose_label_key(name), name);
    if (!added && facts.labels.at(at->second).line > entry.line) at->second = name;
  }
  for (const auto& [name, entry] : facts.labels) {
    int at = instruction_after_label(name);
    if (at < 0) continue;
    // Cuts the name before the blanks that precede the instruction: "*ASK T:Ready?" is filed under
    // the key of "*ASK".
    std::string word =
        name.substr(0, name.find_last_not_of(" \t", static_cast<size_t>(at) - 1) + 1);
    auto [known, added] = by_first_word_.try_emplace(loose_label_key(word), name);
    if (!added && facts.labels.at(known->second).line > entry.line) known->second = name;
  }
  for (const auto& [name, physical] : facts.labels_after_ctrl_z) {
    auto [at, added] = after_ctrl_z_.try_emplace(loose_label_key(name), name);
    if (!added && facts.labels_after_ctrl_z.at(at->second) > physical) at->second = name;
  }
}

label_candidate label_advisor::candidate(const std::string& name) {
  if (!indexed_) index();
  // Answers are kept by the name exactly as asked, failures included, so a repeated bad jump costs
  // no second search.
  auto asked = asked_.find(name);
  if (asked != asked_.end()) return asked->second;
  label_candidate c;
  std::string key = loose_label_key(name);
  auto defined = [&](const std::string& label) {
    const label_def& entry = facts_.labels.at(label);
    label_candidate found;
    found.found = true;
    found.name = label;
    found.physical = entry.physical;
    found.column = entry.column;
    found.char_column = entry.char_column;
    return found;
  };
  auto loose = by_key_.find(key);
  // The order of the branches is the order of trust: the same loose key, then the first word of a
  // longer label line, then a label behind the Ctrl-Z, and a misspelling last.
  auto whole = by_first_word_.find(key);
  if (!key.empty() && loose != by_key_.end()) {
    c = defined(loose->second);
  } else if (!key.empty() && whole != by_first_word_.end()) {
    c = defined(whole->second);
    c.whole_line = true;
  } else if (auto late = after_ctrl_z_.find(key); !key.empty() && late != after_ctrl_z_.end()) {
    c.found = true;
    c.name = late->second;
    c.physical = facts_.labels_after_ctrl_z.at(late->second);
    c.after_ctrl_z = true;
  } else if (!key.empty()) {
    // A spelling one or two letters off: the closest, then the first in the lesson.
    int best = MAX_SPELLING_DISTANCE + 1;
    for (const auto& [name_key, label] : by_key_) {
      // The count runs on over all questions to this advisor. Once it is spent, later names get no
      // spelling guess, though the key lookups above still work.
      if (comparisons_++ >= MAX_SPELLING_COMPARISONS) break;
      int d = static_cast<int>(edit_distance(key, name_key, MAX_SPELLING_DISTANCE));
      const label_def& entry = facts_.labels.at(label);
      // The test of c.found keeps the lookup of c.name from running while c.name is still empty.
      if (d < best || (d == best && c.found && entry.line < facts_.labels.at(c.name).line)) {
        best = d;
        c = defined(label);
        c.spelling = true;
      }
    }
    if (best > MAX_SPELLING_DISTANCE) c = label_candidate{};
  }
  asked_.emplace(name, c);
  return c;
}

}  // namespace pilot::check
