// src/tester/update.cpp: rewriting the lines of the whole output in place.
#include "tester/update.h"

#include <algorithm>

#include "tester/escapes.h"
#include "tester/line_diff.h"

namespace pilot::tester {

namespace {

// Lines [first, last] (from 1) replaced by `lines`; first == last + 1 inserts before first.
struct line_edit_range {
  int first = 0;
  int last = 0;
  std::vector<std::string> lines;  // without their line ends
};

}  // namespace

std::vector<std::string> scenario_output_lines(std::string_view output) {
  std::vector<std::string> lines;
  for (const output_line& l : split_output(output)) {
    std::string text = encode_output_line(l.text, l.line_feed);
    lines.push_back(text.empty() ? "|" : "| " + text);
  }
  if (lines.empty()) lines.push_back("|\\");
  return lines;
}

std::string rewrite_outputs(std::string_view text, const scenario_file& file,
                            const std::vector<output_update>& updates) {
  std::vector<std::string_view> lines;  // with their line ends
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    end = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  std::string eol =
      !lines.empty() && lines[0].size() >= 2 && lines[0].substr(lines[0].size() - 2) == "\r\n"
          ? "\r\n"
          : "\n";

  std::vector<line_edit_range> edits;
  for (const output_update& u : updates) {
    const scenario& s = file.scenarios[u.scenario];
    std::vector<std::string> body = scenario_output_lines(u.output);
    int after_output;  // the line the output ends at, or is inserted after
    if (s.output_first_line != 0) {
      edits.push_back({s.output_first_line, s.output_last_line, body});
      after_output = s.output_last_line;
    } else {
      edits.push_back({s.last_line + 1, s.last_line, body});
      after_output = s.last_line;
    }
    std::string status_line = "status: " + std::to_string(u.status);
    if (s.status_line != 0 && u.status != s.status) {
      edits.push_back({s.status_line, s.status_line, {status_line}});
    } else if (s.status_line == 0 && u.status != 0) {
      if (s.output_first_line == 0) {
        edits.back().lines.push_back(status_line);
      } else {
        edits.push_back({after_output + 1, after_output, {status_line}});
      }
    }
  }
  std::stable_sort(
      edits.begin(), edits.end(),
      [](const line_edit_range& a, const line_edit_range& b) { return a.first < b.first; });

  std::string out;
  int next = 1;  // the next original line to copy
  auto copy_through = [&](int last) {
    for (; next <= last && next <= static_cast<int>(lines.size()); next++) {
      out += lines[static_cast<size_t>(next) - 1];
    }
  };
  for (const line_edit_range& e : edits) {
    copy_through(e.first - 1);
    if (!out.empty() && out.back() != '\n') {
      // The file's last line had no end, or only the carriage return of one, which the parser
      // takes for its line end as it does in the middle of the file.
      out += out.back() == '\r' ? "\n" : eol;
    }
    for (const std::string& l : e.lines) out += l + eol;
    next = std::max(next, e.last + 1);
  }
  copy_through(static_cast<int>(lines.size()));
  return out;
}

}  // namespace pilot::tester
