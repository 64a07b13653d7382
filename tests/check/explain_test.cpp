// pilot-check --explain RULE prints the guide's own section on the rule: a line about the
// rule, the section's paragraphs before its first example, and that example's lesson. The
// guide is read here on its own and must agree, rule by rule.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "check_paths.h"

namespace pilot::check_test {
namespace {

std::vector<std::string> guide_lines() {
  std::ifstream in(source_dir() + "/docs/language.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The section "#### NAME": its paragraphs up to its first fence, and the lesson of that fence
// when it is one.
void section_of(const std::string& name, std::string& prose, std::string& lesson) {
  std::vector<std::string> lines = guide_lines();
  size_t i = 0;
  while (i < lines.size() && lines[i] != "#### " + name) i++;
  for (i++; i < lines.size() && lines[i].rfind("```", 0) != 0 && lines[i].rfind("#", 0) != 0; i++) {
    if (!prose.empty() || !lines[i].empty()) prose += lines[i] + "\n";
  }
  while (!prose.empty() && prose.back() == '\n') prose.pop_back();
  if (i >= lines.size() || (lines[i] != "```pilot" && lines[i] != "```lesson")) return;
  for (i++; i < lines.size() && lines[i] != "```"; i++) lesson += "    " + lines[i] + "\n";
}

TEST(Explain, EveryRuleAsTheGuideExplainsIt) {
  tool_run list = run_tool(check_binary(), {"pilot-check", "--list-rules"}, source_dir(), "");
  ASSERT_EQ(0, list.status);
  std::istringstream rules(list.out);
  int count = 0;
  for (std::string line; std::getline(rules, line); count++) {
    std::istringstream words(line);
    std::string name, level, on;
    words >> name >> level >> on;
    std::string summary;
    std::getline(words >> std::ws, summary);
    SCOPED_TRACE(name);
    std::string prose, lesson;
    section_of(name, prose, lesson);
    ASSERT_FALSE(prose.empty()) << "no section in the guide";
    std::string how = level == "error" ? "always on"
                      : on == "on"     ? "on unless turned off"
                                       : "off unless turned on";
    std::string want = name + " (" + level + ", " + how + "): " + summary + "\n\n" + prose + "\n";
    if (!lesson.empty()) want += "\nFor example:\n\n" + lesson;
    want +=
        "\nThe guide (language.md, \"Checking a lesson\") shows what pilot and pilot-check "
        "print for it.\n";
    tool_run run = run_tool(check_binary(), {"pilot-check", "--explain", name}, source_dir(), "");
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(want, run.out);
  }
  EXPECT_GT(count, 40);
  tool_run unknown =
      run_tool(check_binary(), {"pilot-check", "--explain=no-such-rule"}, source_dir(), "");
  EXPECT_EQ(2, unknown.status);
  EXPECT_EQ(0u, unknown.err.find("pilot-check: no rule is named 'no-such-rule'"));
}

}  // namespace
}  // namespace pilot::check_test
