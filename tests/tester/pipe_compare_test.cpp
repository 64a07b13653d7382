// Every lesson in examples/ has a scenario file, and every scenario in it prints, in-process,
// byte for byte what the pilot command prints for the same lesson file with the same answers
// on a pipe, and ends with the same status; where the scenario writes the whole output, the
// pilot command prints exactly that. The scenario files are the one place the examples'
// expected output is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "child_process.h"
#include "scratch_folder.h"
#include "test_paths.h"
#include "tester/scenario_parser.h"
#include "tester/scenario_run.h"

#ifndef PILOT_EXAMPLES_DIR
#error "PILOT_EXAMPLES_DIR must be defined by the build"
#endif

namespace pilot::tester {
namespace {

constexpr auto RUN_TIMEOUT = std::chrono::seconds(30);
constexpr const char* SCENARIO_SUFFIX = ".scenarios";

std::vector<std::string> example_lessons() {
  std::vector<std::string> stems;
  for (const auto& entry : std::filesystem::directory_iterator(PILOT_EXAMPLES_DIR)) {
    if (entry.path().extension() == ".pil") stems.push_back(entry.path().stem().string());
  }
  std::sort(stems.begin(), stems.end());
  return stems;
}

struct PipeCompare : testing::TestWithParam<std::string> {};

TEST_P(PipeCompare, ScenariosPrintWhatPilotPrints) {
  std::filesystem::path folder(PILOT_EXAMPLES_DIR);
  std::filesystem::path scenarios = folder / (GetParam() + SCENARIO_SUFFIX);
  ASSERT_TRUE(std::filesystem::exists(scenarios))
      << "examples/" << GetParam() << ".pil has no scenario file " << scenarios;
  scenario_file file;
  file.path = scenarios.string();
  std::vector<format_error> errors;
  ASSERT_TRUE(parse_scenario_file(file_bytes(scenarios), file, errors))
      << scenarios.string() << ":" << errors[0].line << ": " << errors[0].message;
  for (const scenario& s : file.scenarios) {
    SCOPED_TRACE(scenarios.string() + ":" + std::to_string(s.line) + ": " + s.name);
    std::string lesson = (folder / s.lesson).lexically_normal().string();
    run_outcome in_process;
    ASSERT_TRUE(run_scenario(s, lesson, DEFAULT_MAX_LINES, nullptr, in_process));
    ASSERT_FALSE(in_process.cut_short()) << "the scenario does not run to the lesson's end";

    std::string answers;
    for (const std::string& a : s.answers) answers += a + '\n';
    transcript::run_request request;
    request.binary = transcript::pilot_binary();
    request.argv = {"pilot"};
    if (s.trace) request.argv.push_back("-d");
    request.argv.push_back(lesson);
    request.input = answers;
    request.timeout = RUN_TIMEOUT;
    transcript::run_result piped = transcript::run_child(request);
    ASSERT_EQ("", transcript::run_trouble(request, piped));
    EXPECT_EQ(piped.out, in_process.output);
    EXPECT_EQ(piped.exit_status(), in_process.status);
    EXPECT_EQ("", piped.err);
    if (s.output) {
      EXPECT_EQ(piped.out, *s.output) << "the scenario's output";
    }
    EXPECT_EQ(piped.exit_status(), s.status) << "the scenario's status";
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, PipeCompare, testing::ValuesIn(example_lessons()),
                         [](const testing::TestParamInfo<std::string>& lesson) {
                           return lesson.param;
                         });

}  // namespace
}  // namespace pilot::tester
