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

constexpr auto BUILD_TIMEOUT = std::chrono::minutes(5);
// What the configure step says, once, when GoogleTest is missing.
constexpr std::string_view NOT_BUILT_NOTICE = "the tests are not built";
constexpr std::string_view NO_SERVER_NOTICE = "pilot-lsp, the language server, is not built";
constexpr const char* LESSON = "examples/capitals.pil";
constexpr const char* ANSWERS = "Bob\nLondon\nparis\n";

// Runs cmake with `args`; returns "" or what went wrong, with all it printed.
tool_run run_cmake(std::vector<std::string> args) {
  args.insert(args.begin(), PILOT_CMAKE_COMMAND);
  return run_tool(PILOT_CMAKE_COMMAND, std::move(args), "", "", BUILD_TIMEOUT);
}

run_result run_lesson(const std::string& binary) {
  run_request request;
  request.binary = binary;
  request.argv = {"pilot", LESSON};
  request.working_directory = PILOT_SOURCE_DIR;
  request.input = ANSWERS;
  run_result run = run_child(request);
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

  tool_run configured = run_cmake({"-S", PILOT_SOURCE_DIR, "-B", build.path, "-G", PILOT_GENERATOR,
                                   "-DCMAKE_MAKE_PROGRAM=" + std::string(PILOT_MAKE_PROGRAM),
                                   "-DCMAKE_CXX_COMPILER=" + std::string(PILOT_CXX_COMPILER),
                                   "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                                   "-DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON"});
  ASSERT_EQ(configured.failure(), "");
  EXPECT_EQ(count_lines_with(configured.out + configured.err, NOT_BUILT_NOTICE), 1)
      << "configuring should say once that " << NOT_BUILT_NOTICE << ":\n"
      << configured.out << configured.err;
  EXPECT_EQ(count_lines_with(configured.out + configured.err, NO_SERVER_NOTICE), 1)
      << "configuring should say once that " << NO_SERVER_NOTICE << ":\n"
      << configured.out << configured.err;

  ASSERT_EQ(run_cmake({"--build", build.path, "--target", "pilot", "pilot-check"}).failure(), "");

  run_result lesson = run_lesson(build.path + "/pilot");
  run_result reference = run_lesson(pilot_binary());
  EXPECT_EQ(lesson.exit_status(), 0) << lesson.status_text();
  EXPECT_NE(lesson.out, "");
  EXPECT_TRUE(lesson.out == reference.out)
      << "the interpreter built without GoogleTest runs " << LESSON << " otherwise:\n"
      << describe_mismatch("stdout", reference.out, lesson.out);
}

}  // namespace
}  // namespace pilot::transcript
