// src/check/loop_values.cpp: a loop of one block worked out round by round.
#include "check/loop_values.h"

#include "base/char_class.h"
#include "base/relation_text.h"
#include "base/scanner.h"
#include "check/condition_walk.h"
#include "check/expression_tree.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

using values = std::unordered_map<std::string, int16_t>;

// The function returned keeps a reference to `in`, so the map has to outlive it; here each one is
// used up inside a single evaluate_tree call. A name the map lacks gives false, which marks its
// value as unknown rather than 0.
variable_values lookup(const values& in) {
  return [&in](std::string_view name, int64_t& value) {
    auto known = in.find(std::string(name));
    if (known == in.end()) return false;
    value = known->second;
    return true;
  };
}

std::string trimmed(const char* text) {
  std::string out = text;
  size_t end = out.find_last_not_of(" \t");
  return end == std::string::npos ? std::string() : out.substr(0, end + 1);
}

}  // namespace

void loop_values::begin_block(bool labelled, bool runs_on, const std::string* label) {
  // Behind an unconditional J:, U: or E: this block is not reached from the lines above, so what
  // they set says nothing about it.
  if (!runs_on) known_.clear();
  recording_ = labelled && runs_on && !known_.empty();
  label_ = label;
  computes_.clear();
  // The copy is taken before the block's C: lines change known_, because work_out has to start
  // round 1 from the values at the label.
  if (recording_) entry_ = known_;
}

void loop_values::take(line_report& report, const line_map& lines, const statement& st) {
  if (!st.parts.has_colon) return;
  switch (st.letter) {
    case 'C': take_compute(report, st); return;
    case 'A': {
      scanner s{st.parts.text};
      // The answer can be anything, so the variable it fills becomes unknown, and a loop that asks
      // is not worked out even when its A: names no variable.
      if (const char* name = next_token(s)) forget(name);
      recording_ = false;
      return;
    }
    case 'U':
      // The routine may set any variable, so nothing known before it holds behind it.
      known_.clear();
      recording_ = false;
      return;
    case 'J':
      if (recording_ && label_ != nullptr && *label_ == jump_label_name(st.parts.text)) {
        work_out(report, lines, st);
      }
      // What the loop leaves is not worked out.
      for (const compute& c : computes_) forget(c.target);
      recording_ = false;
      return;
    default: return;
  }
}

void loop_values::take_compute(line_report& report, const statement& st) {
  const char* text = st.parts.text;
  scanner s{text};
  const char* name = next_token(s);
  if (name == nullptr || name[0] != '#') return;
  std::string target = name;
  const char* equals = next_token(s);
  // A C: with a conditioner may or may not run, so its target could hold the old value or the new
  // one: it counts as unknown from here.
  if (equals == nullptr || equals[0] != '=' || st.parts.conditioner != conditioner_kind::none) {
    forget(target);
    recording_ = false;
    return;
  }
  int from = s.pos;
  while (is_blank(static_cast<unsigned char>(text[from]))) from++;
  scanner rest{text};
  rest.pos = from;
  expression_walk walk = walk_expression(rest, nullptr, true);
  tree_value value = walk.root >= 0 && walk.error == 0 && walk.fatal == 0
                         ? evaluate_tree(walk, walk.root, lookup(known_))
                         : tree_value{};
  if (value.ok) {
    // The expression was evaluated with the target's old value, so `C: #N = #N + 1` with 5 known
    // stores 6.
    known_[target] = value.wrapped;
  } else {
    forget(target);
  }
  // A line whose value is unknown is still recorded; work_out gives up when it meets it. An
  // expression that cannot be read, or a C: line past the limit, ends the recording, since a loop
  // with a line left out would give wrong numbers.
  if (!recording_) return;
  if (walk.root < 0 || walk.error != 0 || walk.fatal != 0 ||
      computes_.size() >= MAX_LOOP_COMPUTES) {
    recording_ = false;
    return;
  }
  computes_.push_back(compute{target, std::move(walk), trimmed(text + from), report.line().number,
                              report.column_of(text + from)});
}

// Rounds run on a copy of the entry values and stop silently at the first unknown one. With
// #GRAINS entered as 1 and doubled each round, round 15 gives 32768, which passes 32767 and is
// reported if the condition has held until then.
void loop_values::work_out(line_report& report, const line_map& lines, const statement& st) {
  if (st.parts.conditioner != conditioner_kind::relation || computes_.empty()) return;
  condition_walk c = walk_condition(st.operand, nullptr, true);
  if (c.split_code != 0 || c.left.root < 0 || c.left.error != 0) return;
  bool compares = c.split.op.size() > 0;
  relation_op op = compares ? decode_relation_op(c.split.op) : relation_op::unknown;
  if (compares &&
      (op == relation_op::unknown || !c.right_walked || c.right.root < 0 || c.right.error != 0)) {
    return;
  }
  values now = entry_;
  for (int round = 1; round <= MAX_LOOP_ROUNDS; round++) {
    for (const compute& k : computes_) {
      // Each C: line of each round takes one step, and the count is not reset between loops: 3
      // lines over 100 rounds take 300.
      if (--steps_left_ < 0) return;
      tree_value v = evaluate_tree(k.walk, k.walk.root, lookup(now));
      if (!v.ok) return;
      if (v.lost()) {
        // take() lets only statements with a colon through, and the text begins right behind it,
        // so one byte back is the colon that ends the condition.
        const char* colon = st.parts.text - 1;
        std::string condition(st.operand, static_cast<size_t>(colon - st.operand));
        bool high = v.exact > INT16_MAX;
        finding* f =
            report.add(rule_id::number_overflow, report.column_of(st.start), 0,
                       "this loop goes round while " + quoted(condition) + ": in round " +
                           std::to_string(round) + ", " + quoted(k.text) + " is " +
                           std::to_string(v.exact) + (high ? ", above 32767" : ", below -32768") +
                           ": pilot's numbers go no " + (high ? "higher" : "lower") +
                           " and wrap round, so it gives " + std::to_string(v.wrapped));
        report.note(f, lines.physical(k.line), lines.column(k.line) + k.column - 1,
                    lines.char_column(k.line) + k.column - 1,
                    quoted(k.target) + " is computed here");
        return;
      }
      // Stored at once, so that the C: lines below it in the same round read the new value.
      now[k.target] = v.wrapped;
    }
    // The J: stands at the bottom of the loop, so the condition is tested after the C: lines and
    // the first round runs whatever it says.
    tree_value left = evaluate_tree(c.left, c.left.root, lookup(now));
    if (!left.ok) return;
    // Without an operator the condition holds for any number but 0.
    bool holds = left.wrapped != 0;
    if (compares) {
      tree_value right = evaluate_tree(c.right, c.right.root, lookup(now));
      if (!right.ok) return;
      holds = relation_holds(op, left.wrapped, right.wrapped);
    }
    if (!holds) return;
  }
}

}  // namespace pilot::check
