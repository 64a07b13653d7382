// src/check/checker.cpp: the two readings and the walk between them.
#include "check/checker.h"

#include <algorithm>
#include <cstring>

#include "base/line_splitter.h"
#include "check/flow.h"
#include "check/flow_report.h"
#include "check/label_advice.h"
#include "check/lesson_context.h"
#include "check/lesson_facts.h"
#include "check/line_checks.h"
#include "check/line_report.h"
#include "check/survey.h"

namespace pilot::check {

namespace {

constexpr const char* CHANGED = "changed while it was being checked";

// Joins every J: and U: to the block of its label. A jump to a label that no line has ends
// the run; but where the label it most probably meant is clear, the walk follows that one,
// so the lines behind it are not reported as never run on top of the jump's own error.
void resolve_targets(lesson_facts& facts) {
  label_advisor advisor(facts);
  for (const auto& [b, name] : facts.jump_names) {
    auto label = facts.labels.find(name);
    if (label != facts.labels.end()) label->second.jumped_to = true;
    if (label == facts.labels.end()) {
      label_candidate meant = advisor.candidate(name);
      if (!meant.found) meant = advisor.candidate("*" + name);
      if (meant.found && !meant.after_ctrl_z) label = facts.labels.find(meant.name);
    }
    facts.blocks[static_cast<size_t>(b)].target =
        label == facts.labels.end() ? -1 : label->second.block;
  }
  std::vector<std::pair<int, std::string>>().swap(facts.jump_names);  // no longer needed
}

// The Ctrl-Z that ends the lesson early, when lines follow it.
bool ctrl_z_finding(const lesson_facts& facts, const std::string& file, const rule_set& rules,
                    const std::string& last_text, line_no last_physical, finding& f) {
  if (!facts.ctrl_z || !facts.text_after_ctrl_z || !rules.is_on(rule_id::ctrl_z)) return false;
  f.file = file;
  f.line = facts.ctrl_z_physical;
  f.column = facts.ctrl_z_column;
  f.end_column = f.column + 1;
  f.char_column = facts.ctrl_z_char_column;
  f.char_end_column = f.char_column + 1;
  f.rule = rule_id::ctrl_z;
  f.level = rule_of(rule_id::ctrl_z).level;
  f.message =
      "pilot stops reading the lesson at this Ctrl-Z character: the lines after it are never read";
  if (last_physical == facts.ctrl_z_physical) f.source = last_text;
  f.notes.push_back(
      finding_note{facts.text_after_ctrl_z_physical, 1, 1, "the first line after it"});
  return true;
}

// Keeps every finding, for the callers that take them as a list.
class finding_list : public finding_sink {
 public:
  explicit finding_list(std::vector<finding>& out) : out_(out) {}
  void take(finding& f) override { out_.push_back(std::move(f)); }

 private:
  std::vector<finding>& out_;
};

}  // namespace

std::string check_source(std::string_view file_name, byte_source& source,
                         const check_options& options, finding_sink& sink) {
  std::string problem;
  std::string file(file_name);
  lesson_facts facts;
  if (!survey_lesson(source, facts, problem)) return problem;
  resolve_targets(facts);
  flow_facts flow = walk_flow(facts);
  flow_findings walk_findings(facts, flow, options.rules);

  lesson_context context(facts, flow, walk_findings);
  line_report report(file, options.rules, sink);
  reading_state state;
  line_splitter reader(source);
  source_line line;
  uint64_t physical_length = 0;
  uint64_t digest = DIGEST_START;
  std::string last_text;
  line_no last_physical = 0;
  while (reader.next(line)) {
    digest = add_line_to_digest(digest, line);
    // A line the first reading did not see, or facts it contradicts, end the reading at once;
    // any other edit shows in the digest at the end.
    if (line.number > facts.line_count || !line_is_readable(line, physical_length, problem) ||
        !check_line(report, context, state, line)) {
      return problem.empty() ? CHANGED : problem;
    }
    last_text.assign(line.text, static_cast<size_t>(line.length));
    last_physical = line.physical;
  }
  if (line.number != facts.line_count || digest != facts.digest || reader.read_error() != 0) {
    return reader.read_error() == 0
               ? CHANGED
               : std::string("cannot be read: ") + std::strerror(reader.read_error());
  }
  finding ctrl_z;
  bool stopped = ctrl_z_finding(facts, file, options.rules, last_text, last_physical, ctrl_z);
  report.end(stopped ? &ctrl_z : nullptr);
  return "";
}

check_result check_source(std::string_view file_name, byte_source& source,
                          const check_options& options) {
  check_result result;
  finding_list list(result.findings);
  result.problem = check_source(file_name, source, options, list);
  if (!result.problem.empty()) result.findings.clear();
  return result;
}

check_result check_lesson(std::string_view file_name, std::string_view bytes,
                          const check_options& options) {
  memory_source source(bytes);
  return check_source(file_name, source, options);
}

finding_counts count_findings(const std::vector<finding>& findings) {
  finding_counts counts;
  for (const finding& f : findings) {
    switch (f.level) {
      case severity::error: counts.errors++; break;
      case severity::warning: counts.warnings++; break;
      case severity::note: counts.notes++; break;
    }
  }
  return counts;
}

void show_byte_columns(finding& f) {
  f.char_column = f.column;
  f.char_end_column = f.end_column;
  f.fix.char_column = f.fix.column;
  f.fix.char_end_column = f.fix.end_column;
  for (finding_note& note : f.notes) note.char_column = note.column;
}

}  // namespace pilot::check
