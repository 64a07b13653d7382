// src/check/flow_report.h: the findings of the flow walk (src/check/flow.h), worded.
//
// They are made before the second reading, which has the lines' texts: each is placed at
// pilot's number of its line, and the second reading adds it when it comes to that line.
#ifndef PILOT_CHECK_FLOW_REPORT_H
#define PILOT_CHECK_FLOW_REPORT_H

#include <vector>

#include "check/finding.h"
#include "check/flow.h"
#include "check/lesson_facts.h"
#include "check/rules.h"

namespace pilot::check {

// A finding the walk makes before the second reading has the line's text: `line` is pilot's
// number of the line, `column` counts from the first byte of pilot's line.
struct flow_finding {
  line_no line = 0;
  int column = 1;
  int width = 0;  // of the place concerned; 0: to the end of the line
  finding f;      // rule, severity, message and notes (with an editor's line numbers)
};

// The findings of the rules that are on, in order of their lines.
std::vector<flow_finding> report_flow(const lesson_facts& facts, const flow_facts& flow,
                                      const rule_set& rules);

}  // namespace pilot::check

#endif  // PILOT_CHECK_FLOW_REPORT_H
