// Lessons written as a newcomer writes them (tests/check/newcomer/): thirty with one mistake
// each, which pilot-check must find at its line with the rule tests/check/newcomer/mistakes.txt
// names, and twelve sound ones, in which it must find nothing. The figures are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "check_paths.h"

namespace pilot::check_test {
namespace {

std::string corpus_dir() { return source_dir() + "/tests/check/newcomer"; }

struct mistake {
  std::string lesson;
  int line = 0;
  std::string rule;  // "-": none finds it yet
  std::string what;
};

std::vector<mistake> read_mistakes() {
  std::ifstream in(corpus_dir() + "/mistakes.txt");
  std::vector<mistake> out;
  for (std::string text; std::getline(in, text);) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream words(text);
    mistake m;
    words >> m.lesson >> m.line >> m.rule;
    std::getline(words >> std::ws, m.what);
    out.push_back(m);
  }
  return out;
}

// A warning or an error, with the lines of its place and its notes.
struct reported {
  std::string rule;
  std::vector<int> lines;
};

// "FILE:LINE:COLUMN: SEVERITY: MESSAGE [RULE]": the line, the severity and the rule (empty
// for a note, which has none); false for a line of another kind.
bool read_finding(const std::string& text, int& line, std::string& severity, std::string& rule) {
  size_t first = text.find(':');
  if (first == std::string::npos || text.find(' ') < first) return false;
  size_t second = text.find(':', first + 1);
  size_t third = second == std::string::npos ? second : text.find(':', second + 1);
  if (third == std::string::npos) return false;
  std::string number = text.substr(first + 1, second - first - 1);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
  line = std::stoi(number);
  size_t colon = text.find(':', third + 2);
  if (colon == std::string::npos) return false;
  severity = text.substr(third + 2, colon - third - 2);
  rule.clear();
  if (severity != "note" && text.back() == ']') {
    size_t open = text.rfind(" [");
    if (open != std::string::npos) rule = text.substr(open + 2, text.size() - open - 3);
  }
  return severity == "error" || severity == "warning" || severity == "note";
}

std::vector<reported> check(const std::string& lesson) {
  tool_run run = run_tool(check_binary(), {"pilot-check", "--no-color", lesson}, corpus_dir(), "");
  EXPECT_EQ("", run.problem) << lesson;
  std::vector<reported> out;
  std::istringstream lines(run.out);
  for (std::string text; std::getline(lines, text);) {
    int line = 0;
    std::string severity, rule;
    if (!read_finding(text, line, severity, rule)) continue;
    if (!rule.empty()) {  // a finding of its own
      out.push_back(reported{rule, {line}});
    } else if (!out.empty()) {  // a note of the finding above
      out.back().lines.push_back(line);
    }
  }
  return out;
}

TEST(NewcomerLessons, MistakesFoundAtTheirLinesAndSoundLessonsClean) {
  std::vector<mistake> mistakes = read_mistakes();
  ASSERT_EQ(30u, mistakes.size());
  int found = 0;
  for (const mistake& m : mistakes) {
    SCOPED_TRACE(m.lesson + ": " + m.what);
    std::vector<reported> findings = check(m.lesson);
    auto at_line = [&](const reported& r) {
      return std::find(r.lines.begin(), r.lines.end(), m.line) != r.lines.end();
    };
    bool by_rule = std::any_of(findings.begin(), findings.end(),
                               [&](const reported& r) { return r.rule == m.rule && at_line(r); });
    bool by_any = std::any_of(findings.begin(), findings.end(), at_line);
    if (m.rule == "-") {
      EXPECT_FALSE(by_any) << "now found: name the rule in mistakes.txt";
    } else {
      EXPECT_TRUE(by_rule) << "not found at line " << m.line << " by " << m.rule;
    }
    if (by_any) found++;
  }
  int sound = 0, warnings = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus_dir())) {
    std::string name = entry.path().filename().string();
    if (name[0] != 's' || entry.path().extension() != ".pil") continue;
    sound++;
    std::vector<reported> findings = check(name);
    warnings += static_cast<int>(findings.size());
    for (const reported& r : findings) ADD_FAILURE() << name << ":" << r.lines[0] << " " << r.rule;
  }
  EXPECT_EQ(12, sound);
  std::cout << "newcomer lessons: " << found << " of " << mistakes.size()
            << " mistakes found at their line; " << warnings << " findings on " << sound
            << " sound lessons\n";
}

}  // namespace
}  // namespace pilot::check_test
