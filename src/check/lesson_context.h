// src/check/lesson_context.h: what the rules of the second reading may look at of the whole
// lesson: the facts of the first reading, the flow walk and its findings, and the questions
// many lines ask (whether a variable is created, which label a jump meant).
#ifndef PILOT_CHECK_LESSON_CONTEXT_H
#define PILOT_CHECK_LESSON_CONTEXT_H

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "check/flow.h"
#include "check/flow_graph.h"
#include "check/flow_report.h"
#include "check/label_advice.h"
#include "check/lesson_facts.h"

namespace pilot::check {

// Steps the walks for a variable that is still 0 may take in all, per block and beyond a
// start, so that a lesson of many divisions is still checked in linear time.
constexpr long ZERO_STEPS_PER_BLOCK = 16;
constexpr long ZERO_STEPS_AT_LEAST = 1000000;

struct lesson_context {
  const lesson_facts& facts;
  const flow_facts& flow;
  flow_findings& walk_findings;  // worded as their lines come
  facts_oracle variables;
  label_advisor labels;

  lesson_context(const lesson_facts& f, const flow_facts& w, flow_findings& wf);

  // A variable the lesson creates whose name differs from `name` only in case or in its
  // sigil; empty when there is none.
  std::string similar_variable(const std::string& name) const;

  // Pilot's line of a `C: #NAME = 0` from which a path comes to `line` with no other C: of
  // `name` on the way, so that a division by it there divides by 0; 0 when none does, or
  // when the C: lines of `name` are not all known. `always` tells a C: above in the same
  // block, which every way to the line runs.
  line_no zero_from(const std::string& name, line_no line, bool& always) const;

 private:
  size_t block_of(line_no line) const;

  mutable std::unique_ptr<lesson_graph> graph_;                    // made at the first question
  mutable std::unordered_map<std::string, line_no> zero_answers_;  // name and block: the answer
  mutable long zero_steps_ = 0;
  mutable std::unordered_map<std::string, std::string> by_loose_name_;
  mutable bool loose_names_made_ = false;
};

}  // namespace pilot::check

#endif  // PILOT_CHECK_LESSON_CONTEXT_H
