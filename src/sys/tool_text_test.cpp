// What a tool says about itself: its reports, usage errors and version.
#include "sys/tool_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pilot {
namespace {

TEST(ToolText, ReportsAndUsageErrors) {
  tool_about tool{"pilot-x", "Usage: pilot-x FILE\n       pilot-x --help\n", "", ""};
  string_output err;
  report(err, tool.name, "a\x1b]0;T\x07 b\nc: gone");
  report_usage_error(err, tool, "unknown option '--\x7f'");
  EXPECT_EQ(
      "pilot-x: a\\x1b]0;T\\x07 b\\x0ac: gone\n"
      "pilot-x: unknown option '--\\x7f'\n"
      "Usage: pilot-x FILE\n"
      "       pilot-x --help\n"
      "Try 'pilot-x --help' for more.\n",
      err.str());
  EXPECT_EQ(std::string("pilot-x ") + PILOT_VERSION + "\n", version_text(tool));
}

}  // namespace
}  // namespace pilot
