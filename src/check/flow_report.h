// src/check/flow_report.h: the findings of the flow walk (src/check/flow.h), worded.
//
// They are made before the second reading, which has the lines' texts: each is placed at
// pilot's number of its line, and the second reading adds it when it comes to that line.
#ifndef PILOT_CHECK_FLOW_REPORT_H
#define PILOT_CHECK_FLOW_REPORT_H

#include <cstdint>
#include <memory>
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

// The findings of the walk, kept as the facts they are made of and worded when the second
// reading comes to their lines: memory grows with the facts (a few bytes each), not with the
// findings' words.
class flow_findings {
 public:
  flow_findings(const lesson_facts& facts, const flow_facts& flow, const rule_set& rules);
  ~flow_findings();
  flow_findings(const flow_findings&) = delete;
  flow_findings& operator=(const flow_findings&) = delete;

  // The findings of the rules that are on at pilot's line `line`, in the order they are made;
  // lines are asked for in order.
  void at_line(line_no line, std::vector<flow_finding>& out);

  class reporter;

 private:
  // A finding to be made: the fact it comes from, by its kind and place, and which of the
  // findings that fact makes.
  struct item {
    line_no line;
    uint32_t index;
    uint8_t kind;
    uint8_t which;
  };
  std::unique_ptr<reporter> reporter_;
  std::vector<item> items_;  // in order of their lines, then as they are made
  size_t next_ = 0;
  std::vector<flow_finding> scratch_;
};

}  // namespace pilot::check

#endif  // PILOT_CHECK_FLOW_REPORT_H
