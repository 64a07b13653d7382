// pilot-check's command line, case by case: every case of tests/check/cases/*.t (the format
// of tests/transcripts/README.md) runs pilot-check once and must print exactly its output,
// its standard error when given, and end with its status.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "byte_text.h"
#include "case_file.h"
#include "check_paths.h"
#include "run_tool.h"
#include "scratch_folder.h"

namespace pilot::check_test {
namespace {

// Turns each case read from the case files into a separate GoogleTest test, registered at run time
// because the cases are not known when the program is compiled. Loading fills a vector that lives
// until the program ends, registration hands each test a pointer into it, and running a test
// writes the program to a scratch folder and compares pilot-check's results. A loading problem
// becomes a failing test of its own, so bad input cannot pass unnoticed.
struct loaded_case {
  std::string suite;
  transcript::Case c;
};

std::vector<loaded_case> load_cases(std::string& problem) {
  std::vector<loaded_case> cases;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator(source_dir() + "/tests/check/cases", ec)) {
    if (entry.path().extension() == ".t") files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting gives the tests the same order on each run.
  std::sort(files.begin(), files.end());
  if (ec || files.empty()) problem = "no case files in tests/check/cases";
  for (const auto& path : files) {
    // Binary mode keeps carriage returns and other bytes as they stand in the file.
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    transcript::CaseFile parsed = transcript::parse_case_file(text, path.string());
    if (!parsed.ok) {
      problem = path.string() + ":" + std::to_string(parsed.error_line) + ": " + parsed.error;
      // A broken file does not stop the others from loading. If several are broken, the last one's
      // message is kept.
      continue;
    }
    // The suite is named after the file: a file options.t would give pilot_check_options.
    for (transcript::Case& c : parsed.cases)
      cases.push_back({"pilot_check_" + path.stem().string(), std::move(c)});
  }
  return cases;
}

void run_case(const transcript::Case& c) {
  scratch_folder dir;
  ASSERT_NE(dir.path, "") << dir.problem;
  std::string error;
  transcript::Placeholders values{dir.path + "/lesson.pil", dir.path};
  if (!c.program_missing) {
    ASSERT_TRUE(write_file(values.program_path, c.program, &error)) << error;
  }
  std::vector<std::string> argv = {c.argv0};
  for (const transcript::Template& arg : c.args) argv.push_back(transcript::expand(arg, values));
  tool_run run = run_tool(check_binary(), argv, dir.path, c.input);
  // Without a completed run there is no status or output worth comparing, so the test stops here.
  ASSERT_EQ("", run.problem);
  std::string want = transcript::expand(c.output, values);
  EXPECT_EQ(c.status, run.status) << "stderr: " << run.err;
  // Reported through describe_mismatch rather than EXPECT_EQ, so the message points at the first
  // differing byte.
  if (run.out != want) ADD_FAILURE() << transcript::describe_mismatch("stdout", want, run.out);
  if (c.check_stderr) {
    std::string want_err = transcript::expand(c.expected_stderr, values);
    if (run.err != want_err)
      ADD_FAILURE() << transcript::describe_mismatch("stderr", want_err, run.err);
  }
}

// Keeps a pointer without owning the case, which must therefore outlive the test object.
struct case_test : testing::Test {
  explicit case_test(const transcript::Case* c) : test_case(c) {}
  void TestBody() override { run_case(*test_case); }
  const transcript::Case* test_case;
};

}  // namespace

// Registers one test per case; called by main before the tests run.
void register_case_tests() {
  // Both are static because the factories below run later, inside RUN_ALL_TESTS: one reads problem
  // and the others point at elements of cases. The const vector cannot grow, so those pointers
  // stay valid.
  static std::string problem;
  static const std::vector<loaded_case> cases = load_cases(problem);
  if (!problem.empty()) {
    testing::RegisterTest("check_cases", "case_file_error", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> testing::Test* {
                            struct failing : testing::Test {
                              void TestBody() override { FAIL() << problem; }
                            };
                            return new failing;
                          });
  }
  for (const loaded_case& lc : cases) {
    // Passing the case's own file and line makes GoogleTest place the test in the .t file, not in
    // this source.
    testing::RegisterTest(lc.suite.c_str(), lc.c.test_name.c_str(), nullptr, nullptr,
                          lc.c.file.c_str(), lc.c.line,
                          [&lc]() -> testing::Test* { return new case_test(&lc.c); });
  }
}

}  // namespace pilot::check_test

int main(int argc, char** argv) {
  // GoogleTest takes its own flags out of argv here. Registration has to come before
  // RUN_ALL_TESTS, or the cases would not be run.
  testing::InitGoogleTest(&argc, argv);
  pilot::check_test::register_case_tests();
  return RUN_ALL_TESTS();
}
