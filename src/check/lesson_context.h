// src/check/lesson_context.h: what the rules of the second reading may look at of the whole
// lesson: the facts of the first reading, the flow walk and its findings, and the questions
// many lines ask (whether a variable is created, which label a jump meant).
#ifndef PILOT_CHECK_LESSON_CONTEXT_H
#define PILOT_CHECK_LESSON_CONTEXT_H

#include <string>
#include <unordered_map>
#include <vector>

#include "check/flow.h"
#include "check/flow_report.h"
#include "check/label_advice.h"
#include "check/lesson_facts.h"

namespace pilot::check {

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

 private:
  mutable std::unordered_map<std::string, std::string> by_loose_name_;
  mutable bool loose_names_made_ = false;
};

}  // namespace pilot::check

#endif  // PILOT_CHECK_LESSON_CONTEXT_H
