// Colors go to a terminal only: pilot-check on a pseudo-terminal colors its findings, unless
// NO_COLOR is set (and not empty) or --no-color is given.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "check_paths.h"
#include "child_process.h"
#include "scratch_folder.h"

namespace pilot::check_test {
namespace {

const char* const LESSON = "Thello\n";
const char* const COLORED_START = "\033[1m";

// Runs pilot-check with its standard output on a terminal; NO_COLOR set to `no_color` unless
// it is null. Returns what the terminal showed.
std::string on_terminal(const std::vector<std::string>& args, const char* no_color) {
  scratch_folder dir;
  std::string error;
  if (dir.path.empty()) return "scratch: " + dir.problem;
  if (!write_file(dir.path + "/lesson.pil", LESSON, &error)) return "write: " + error;
  transcript::run_request request;
  request.binary = check_binary();
  request.argv = {"pilot-check"};
  request.argv.insert(request.argv.end(), args.begin(), args.end());
  request.argv.push_back("lesson.pil");
  request.working_directory = dir.path;
  request.stdout_terminal = true;
  std::optional<std::string> value;  // none: NO_COLOR is removed
  if (no_color != nullptr) value = no_color;
  request.environment = {{"NO_COLOR", value}};
  transcript::run_result run = transcript::run_child(request);
  std::string trouble = transcript::run_trouble(request, run);
  return trouble.empty() ? run.out : "run: " + trouble;
}

TEST(Terminal, ColorsOnlyWhereTheyAreWanted) {
  EXPECT_EQ(0u, on_terminal({}, nullptr).find(COLORED_START));
  EXPECT_EQ(0u, on_terminal({}, "").find(COLORED_START));  // an empty NO_COLOR asks for nothing
  EXPECT_EQ(std::string::npos, on_terminal({}, "1").find('\033'));
  EXPECT_EQ(std::string::npos, on_terminal({"--no-color"}, nullptr).find('\033'));
  EXPECT_EQ(0u,
            on_terminal({"--color"}, "1").find(COLORED_START));  // asked for on the command line
}

}  // namespace
}  // namespace pilot::check_test
