// src/tester/coverage.cpp: coverage summaries and reports.
#include "tester/coverage.h"

#include <algorithm>

#include "sys/json_text.h"
#include "sys/visible_text.h"
#include "tester/escapes.h"
#include "tester/verdict.h"

namespace pilot::tester {

namespace {

// Turns the counts gathered for each lesson into a summary, then into a report as text or as JSON.
// Both reports call summarize_coverage for the totals and the lists of lines, and read the raw
// counts again through count_at for the listing line by line. Nothing is kept between calls: each
// report is built in one string and returned. Line numbers start at 1 in the counts and in what is
// printed, while the lines and kinds of a lesson are indexed from 0, so the code keeps adding or
// taking away one.
constexpr int COUNT_WIDTH = 9;  // the columns of a count, as line-coverage tools print it
constexpr int LINE_NUMBER_WIDTH = 5;
constexpr const char* NEVER_RUN = "#####";
constexpr const char* NO_LINE_TO_RUN = "-";

// Takes a line number from 1, not an index from 0. Counts that stop short of the line read as 0,
// so a lesson whose counts are empty reports as never run.
uint64_t count_at(const std::vector<uint64_t>& counts, size_t line) {
  return line < counts.size() ? counts[line] : 0;
}

// Pads on the left and never cuts: "12" in a width of 5 gets three blanks, while a text as wide as
// the column or wider comes back whole and pushes the rest of its line to the right.
std::string right_aligned(const std::string& text, int width) {
  size_t w = static_cast<size_t>(width);
  return text.size() >= w ? text : std::string(w - text.size(), ' ') + text;
}

// "  never held:   line 17: T(#TRIES > 1):..." for each condition that went one way only, in
// the order of the lesson.
void list_conditions(std::string& out, const coverage_summary& s, const lesson_file& lesson) {
  // summarize_coverage puts a line in at most one of the three lists, so the sort is decided by
  // the line number and never has to compare the heading pointers.
  std::vector<std::pair<line_no, const char*>> lines;
  for (line_no line : s.conditions_not_run) lines.push_back({line, "  never run:    "});
  for (line_no line : s.never_held) lines.push_back({line, "  never held:   "});
  for (line_no line : s.never_failed) lines.push_back({line, "  never failed: "});
  std::sort(lines.begin(), lines.end());
  for (const auto& [line, heading] : lines) {
    out += heading;
    out += "line " + std::to_string(line) + ": " +
           visible(lesson.lines[static_cast<size_t>(line) - 1]) + '\n';
  }
}

void append_json_numbers(std::string& out, const std::vector<line_no>& lines) {
  out += '[';
  for (size_t i = 0; i < lines.size(); i++) {
    if (i > 0) out += ", ";
    out += std::to_string(lines[i]);
  }
  out += ']';
}

}  // namespace

coverage_summary summarize_coverage(const lesson_coverage& c) {
  coverage_summary s;
  for (size_t i = 0; i < c.lesson.kinds.size(); i++) {
    line_kind kind = c.lesson.kinds[i];
    if (kind == line_kind::not_run) continue;
    line_no line = static_cast<line_no>(i) + 1;
    // The same number as `line`, kept as a size_t to index the counts.
    size_t at = i + 1;
    bool ran = count_at(c.counts.runs, at) > 0;
    s.lines_to_run++;
    if (ran) {
      s.lines_run++;
    } else {
      s.never_run.push_back(line);
    }
    if (kind != line_kind::conditioned) continue;
    s.conditions++;
    bool held = count_at(c.counts.held, at) > 0;
    bool failed = count_at(c.counts.failed, at) > 0;
    // A condition is judged by its held and failed counts, not by the runs of its line. With held
    // 3 and failed 0 it goes to never_failed; with both 0 it goes to conditions_not_run, even if
    // the line has a run count.
    if (held && failed) {
      s.conditions_both_ways++;
    } else if (!held && !failed) {
      s.conditions_not_run.push_back(line);
    } else if (!held) {
      s.never_held.push_back(line);
    } else {
      s.never_failed.push_back(line);
    }
  }
  return s;
}

std::string coverage_text(const std::vector<lesson_coverage>& lessons) {
  std::string out;
  for (const lesson_coverage& c : lessons) {
    if (!out.empty()) out += '\n';
    out += "coverage of " + visible(c.lesson.path) + " by " + std::to_string(c.scenarios) +
           (c.scenarios == 1 ? " scenario:\n" : " scenarios:\n");
    for (size_t i = 0; i < c.lesson.lines.size(); i++) {
      // Reads kinds at the index of the line, so a lesson must have a kind for each of its lines.
      std::string count = c.lesson.kinds[i] == line_kind::not_run ? NO_LINE_TO_RUN
                          : count_at(c.counts.runs, i + 1) == 0
                              ? NEVER_RUN
                              : std::to_string(count_at(c.counts.runs, i + 1));
      out += right_aligned(count, COUNT_WIDTH) + ':' +
             right_aligned(std::to_string(i + 1), LINE_NUMBER_WIDTH) + ':' +
             visible(c.lesson.lines[i]) + '\n';
    }
    coverage_summary s = summarize_coverage(c);
    // A lesson with no line to run counts as 100%, which also avoids dividing by zero. The
    // division rounds down: 2 of 3 gives 66, and 199 of 200 gives 99, so 100 means that no line
    // was missed.
    size_t percent = s.lines_to_run == 0 ? 100 : s.lines_run * 100 / s.lines_to_run;
    out += "lines run: " + std::to_string(s.lines_run) + " of " + std::to_string(s.lines_to_run) +
           " (" + std::to_string(percent) + "%)\n";
    if (!s.never_run.empty()) out += "  never run: " + name_lines(s.never_run) + '\n';
    out += "conditions that both held and failed: " + std::to_string(s.conditions_both_ways) +
           " of " + std::to_string(s.conditions) + '\n';
    list_conditions(out, s, c.lesson);
  }
  return out;
}

std::string coverage_json(const std::vector<lesson_coverage>& lessons,
                          const std::vector<scenario_entry>& results) {
  std::string out = "{\n  \"scenarios\": [";
  size_t passed = 0;
  for (size_t i = 0; i < results.size(); i++) {
    const scenario_entry& r = results[i];
    passed += r.passed ? 1 : 0;
    out += i == 0 ? "\n    {\"file\": " : ",\n    {\"file\": ";
    append_json_string(out, r.file);
    out += ", \"line\": " + std::to_string(r.line) + ", \"name\": ";
    append_json_string(out, r.name);
    out += ", \"lesson\": ";
    append_json_string(out, r.lesson);
    // One side must be a std::string, since two C strings cannot be joined with +.
    out += std::string(", \"passed\": ") + (r.passed ? "true" : "false") + "}";
  }
  // An empty list closes on the line where it opened; otherwise the bracket goes on a line of its
  // own.
  out += results.empty() ? "],\n" : "\n  ],\n";
  out += "  \"passed\": " + std::to_string(passed) +
         ",\n  \"failed\": " + std::to_string(results.size() - passed) + ",\n  \"lessons\": [";
  for (size_t l = 0; l < lessons.size(); l++) {
    const lesson_coverage& c = lessons[l];
    coverage_summary s = summarize_coverage(c);
    out += l == 0 ? "\n    {\n      \"lesson\": " : ",\n    {\n      \"lesson\": ";
    append_json_string(out, c.lesson.path);
    out += ",\n      \"scenarios\": " + std::to_string(c.scenarios);
    out += ",\n      \"lines_to_run\": " + std::to_string(s.lines_to_run);
    out += ",\n      \"lines_run\": " + std::to_string(s.lines_run);
    out += ",\n      \"never_run\": ";
    append_json_numbers(out, s.never_run);
    out += ",\n      \"conditions\": " + std::to_string(s.conditions);
    out += ",\n      \"conditions_both_ways\": " + std::to_string(s.conditions_both_ways);
    // Conditions that neither held nor failed get no list here; they can be told by "held" and
    // "failed" both 0 in the entries of "lines".
    out += ",\n      \"never_held\": ";
    append_json_numbers(out, s.never_held);
    out += ",\n      \"never_failed\": ";
    append_json_numbers(out, s.never_failed);
    out += ",\n      \"lines\": [";
    for (size_t i = 0; i < c.lesson.lines.size(); i++) {
      out += i == 0 ? "\n        {\"line\": " : ",\n        {\"line\": ";
      out += std::to_string(i + 1) + ", \"text\": ";
      append_json_string(out, c.lesson.lines[i]);
      line_kind kind = c.lesson.kinds[i];
      out += ", \"count\": ";
      // null marks a line that is not meant to run, and 0 one that should have run but did not, so
      // a reader must keep the two apart.
      out += kind == line_kind::not_run ? "null" : std::to_string(count_at(c.counts.runs, i + 1));
      if (kind == line_kind::conditioned) {
        out += ", \"held\": " + std::to_string(count_at(c.counts.held, i + 1)) +
               ", \"failed\": " + std::to_string(count_at(c.counts.failed, i + 1));
      }
      out += '}';
    }
    out += c.lesson.lines.empty() ? "]\n    }" : "\n      ]\n    }";
  }
  out += lessons.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace pilot::tester
