// Black-box tests of the tools: every case of the case files (tests/transcripts/*.t for pilot,
// tests/check/cases/*.t for pilot-check, tests/tester/cases/*.t for pilot-test) runs its tool
// as a child process (case_run.h) and is held to its bytes and status. Each case is its own
// gtest, named <file stem>.<case name>; the check and tester cases' suites are prefixed
// pilot_check_ and pilot_test_.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "case_file.h"
#include "case_run.h"
#include "scratch_folder.h"
#include "test_paths.h"

namespace pilot::transcript {
namespace {

constexpr const char* CASE_FILE_EXTENSION = ".t";
constexpr const char* PROBLEM_SUITE = "transcripts";
constexpr const char* PROBLEM_TEST = "case_file_error";

// The folders of case files, relative to the source tree, and the prefix of their tests'
// suite names (a suite is named after its file's stem).
struct case_folder {
  const char* path;
  const char* suite_prefix;
};
constexpr case_folder CASE_FOLDERS[] = {
    {"tests/transcripts", ""},
    {"tests/check/cases", "pilot_check_"},
    {"tests/tester/cases", "pilot_test_"},
};

// A case file that could not be used; reported as a failing test.
struct load_problem {
  std::string suite;
  std::string file;
  int line = 0;
  std::string message;
};

struct loaded_cases {
  std::vector<test_case> cases;
  std::vector<std::string> suites;  // parallel to cases
  std::vector<load_problem> problems;
};

void run_one(const test_case& c) {
  std::string problems = run_case(c);
  if (!problems.empty()) {
    ADD_FAILURE_AT(c.file.c_str(), c.line) << "case '" << c.name << "': " << problems;
  }
}

// gtest requires a Test subclass for registered tests; this is the only one.
struct CaseTest : testing::Test {
  explicit CaseTest(const test_case* c) : the_case(c) {}
  void TestBody() override { run_one(*the_case); }
  const test_case* the_case;
};

struct ProblemTest : testing::Test {
  explicit ProblemTest(const load_problem* p) : problem(p) {}
  void TestBody() override {
    std::string where = problem->file;
    if (problem->line > 0) where += ":" + std::to_string(problem->line);
    ADD_FAILURE_AT(problem->file.c_str(), problem->line)
        << "bad case file " << where << ": " << problem->message;
  }
  const load_problem* problem;
};

// Adds the cases of every case file in `directory` to `loaded`.
void load_cases(const std::filesystem::path& directory, const std::string& suite_prefix,
                std::set<std::string>& full_names, loaded_cases& loaded) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::directory_iterator(directory, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->path().extension() == CASE_FILE_EXTENSION) files.push_back(it->path());
  }
  if (ec || files.empty()) {
    std::string why = ec ? ec.message() : "no *" + std::string(CASE_FILE_EXTENSION) + " files";
    loaded.problems.push_back(
        load_problem{PROBLEM_SUITE, directory.string(), 0, "cannot load cases: " + why});
    return;
  }
  std::sort(files.begin(), files.end());

  for (const std::filesystem::path& path : files) {
    std::string suite = sanitize_name(suite_prefix + path.stem().string());
    if (suite.empty()) suite = PROBLEM_SUITE;
    std::string contents;
    if (!read_file(path.string(), &contents)) {
      loaded.problems.push_back(load_problem{suite, path.string(), 0, "cannot read file"});
      continue;
    }
    case_file parsed = parse_case_file(contents, path.string());
    if (!parsed.ok) {
      loaded.problems.push_back(
          load_problem{suite, path.string(), parsed.error_line, parsed.error});
      continue;
    }
    for (test_case& c : parsed.cases) {
      if (!full_names.insert(suite + "." + c.test_name).second) {
        loaded.problems.push_back(load_problem{
            suite, path.string(), c.line,
            "test " + suite + "." + c.test_name + " already exists in another case file"});
        continue;
      }
      loaded.suites.push_back(suite);
      loaded.cases.push_back(std::move(c));
    }
  }
}

loaded_cases load_all_cases() {
  loaded_cases loaded;
  std::set<std::string> full_names;
  for (const case_folder& folder : CASE_FOLDERS) {
    std::string directory = std::string(PILOT_SOURCE_DIR) + "/" + folder.path;
    if (folder.suite_prefix[0] == '\0') directory = cases_directory();
    load_cases(directory, folder.suite_prefix, full_names, loaded);
  }
  return loaded;
}

void register_tests(const loaded_cases& loaded) {
  for (std::size_t i = 0; i < loaded.cases.size(); ++i) {
    const test_case* c = &loaded.cases[i];
    testing::RegisterTest(loaded.suites[i].c_str(), c->test_name.c_str(), nullptr, nullptr,
                          c->file.c_str(), c->line,
                          [c]() -> testing::Test* { return new CaseTest(c); });
  }
  std::set<std::string> used;
  for (const load_problem& p : loaded.problems) {
    std::string name = PROBLEM_TEST;
    for (int n = 2; !used.insert(p.suite + "." + name).second; ++n) {
      name = std::string(PROBLEM_TEST) + "_" + std::to_string(n);
    }
    testing::RegisterTest(p.suite.c_str(), name.c_str(), nullptr, nullptr, p.file.c_str(), p.line,
                          [&p]() -> testing::Test* { return new ProblemTest(&p); });
  }
}

}  // namespace
}  // namespace pilot::transcript

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const pilot::transcript::loaded_cases loaded = pilot::transcript::load_all_cases();
  pilot::transcript::register_tests(loaded);
  return RUN_ALL_TESTS();
}
