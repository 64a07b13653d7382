// A newcomer's first build, where GoogleTest is not installed: the source tree
// is configured into a fresh build directory with GoogleTest hidden, says once
// that the tests are not built, builds the interpreter alone, and that
// interpreter runs an example lesson as the suite's own does. The JSON library
// of the language server is hidden too: configuring says once that pilot-lsp is
// not built, and pilot-check builds without it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "byte_text.h"
#include "child_process.h"
#include "scratch_folder.h"
#include "test_paths.h"

#if !defined(PILOT_CMAKE_COMMAND) || !defined(PILOT_GENERATOR) || !defined(PILOT_MAKE_PROGRAM) || \
    !defined(PILOT_CXX_COMPILER)
#error "the build must say where cmake, the make program and the compiler are"
#endif

namespace pilot::transcript {
namespace {

constexpr auto kBuildTimeout = std::chrono::minutes(5);
// What the configure step says, once, when GoogleTest is missing.
constexpr std::string_view kNotBuiltNotice = "the tests are not built";
constexpr std::string_view kNoServerNotice = "pilot-lsp, the language server, is not built";
constexpr const char* kLesson = "examples/capitals.pil";
constexpr const char* kAnswers = "Bob\nLondon\nparis\n";

// Runs cmake with `args`; returns "" or what went wrong, with all it printed.
std::string run_cmake(std::vector<std::string> args, RunResult* run) {
  args.insert(args.begin(), PILOT_CMAKE_COMMAND);
  return run_tool(std::move(args), kBuildTimeout, run);
}

RunResult run_lesson(const std::string& binary) {
  RunRequest request;
  request.binary = binary;
  request.argv = {"pilot", kLesson};
  request.working_directory = PILOT_SOURCE_DIR;
  request.input = kAnswers;
  RunResult run = run_child(request);
  EXPECT_EQ(run_trouble(request, run), "");
  return run;
}

int count_lines_with(std::string_view text, std::string_view part) {
  int count = 0;
  while (!text.empty()) {
    std::size_t end = std::min(text.find('\n'), text.size());
    if (text.substr(0, end).find(part) != std::string_view::npos) ++count;
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return count;
}

TEST(BuildWithoutGoogleTest, BuildsTheInterpreterThatRunsALesson) {
  scratch_folder build;
  ASSERT_NE(build.path, "") << build.problem;
  std::string error;

  RunResult configured;
  ASSERT_EQ(run_cmake({"-S", PILOT_SOURCE_DIR, "-B", build.path, "-G", PILOT_GENERATOR,
                       "-DCMAKE_MAKE_PROGRAM=" + std::string(PILOT_MAKE_PROGRAM),
                       "-DCMAKE_CXX_COMPILER=" + std::string(PILOT_CXX_COMPILER),
                       "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                       "-DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON"},
                      &configured),
            "");
  EXPECT_EQ(count_lines_with(configured.out + configured.err, kNotBuiltNotice), 1)
      << "configuring should say once that " << kNotBuiltNotice << ":\n"
      << configured.out << configured.err;
  EXPECT_EQ(count_lines_with(configured.out + configured.err, kNoServerNotice), 1)
      << "configuring should say once that " << kNoServerNotice << ":\n"
      << configured.out << configured.err;

  RunResult built;
  ASSERT_EQ(run_cmake({"--build", build.path, "--target", "pilot", "pilot-check"}, &built), "");

  RunResult lesson = run_lesson(build.path + "/pilot");
  RunResult reference = run_lesson(pilot_binary());
  EXPECT_EQ(lesson.exit_status(), 0) << lesson.status_text();
  EXPECT_NE(lesson.out, "");
  EXPECT_TRUE(lesson.out == reference.out)
      << "the interpreter built without GoogleTest runs " << kLesson << " otherwise:\n"
      << describe_mismatch("stdout", reference.out, lesson.out);
}

}  // namespace
}  // namespace pilot::transcript
