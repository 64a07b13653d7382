// Black-box transcript tests: every case in tests/transcripts/*.t runs the
// built pilot binary as a child process and compares its stdout, exit status
// and (when given) stderr byte for byte. Each case is its own gtest, named
// <file stem>.<case name>.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "byte_text.h"
#include "case_file.h"
#include "child_process.h"
#include "scratch_folder.h"
#include "test_paths.h"

namespace pilot::transcript {
namespace {

constexpr const char* kProgramFileName = "program.pil";
constexpr const char* kMissingProgramFileName = "no-such-program.pil";
constexpr const char* kCaseFileExtension = ".t";
constexpr const char* kProblemSuite = "transcripts";
constexpr const char* kProblemTest = "case_file_error";

// A case file that could not be used; reported as a failing test.
struct Problem {
  std::string suite;
  std::string file;
  int line = 0;
  std::string message;
};

struct Loaded {
  std::vector<Case> cases;
  std::vector<std::string> suites;  // parallel to cases
  std::vector<Problem> problems;
};

std::string show_arg(std::string_view arg) { return "'" + escape_bytes(arg) + "'"; }

std::string command_line(const SpawnRequest& request) {
  std::string out = request.binary + " (argv:";
  for (const std::string& arg : request.argv) out += " " + show_arg(arg);
  out += ")";
  return out;
}

std::string status_problem(const RunResult& run, int expected) {
  if (!run.exited()) {
    return "pilot was " + run.status_text() + ", expected exit status " + std::to_string(expected) +
           "\n";
  }
  int got = run.exit_status();
  if (got == expected) return "";
  return "exit status: expected " + std::to_string(expected) + ", got " + std::to_string(got) +
         "\n";
}

void run_case(const Case& c) {
  auto fail = [&c](const std::string& message) {
    ADD_FAILURE_AT(c.file.c_str(), c.line) << "case '" << c.name << "': " << message;
  };

  scratch_folder dir;
  std::string error;
  if (dir.path.empty()) return fail(dir.problem);
  Placeholders values;
  values.directory_path = dir.path;
  values.program_path =
      dir.path + "/" + (c.program_missing ? kMissingProgramFileName : kProgramFileName);
  if (!c.program_missing && !write_file(values.program_path, c.program, &error)) {
    return fail(error);
  }

  RunRequest request;
  request.binary = pilot_binary();
  request.argv.push_back(c.argv0);
  for (const Template& arg : c.args) request.argv.push_back(expand(arg, values));
  request.working_directory = dir.path;
  request.stdin_closed = c.stdin_closed;
  request.input = c.input;

  RunResult run = run_child(request);
  std::string context = "\n  command: " + command_line(request) + "\n";
  if (std::string trouble = run_trouble(request, run); !trouble.empty()) {
    return fail(trouble + context + "  stdout so far:\n" + show_block(run.out, run.out.size()));
  }

  std::string problems = status_problem(run, c.status);
  std::string expected_out = expand(c.output, values);
  if (run.out != expected_out) {
    problems += describe_mismatch("stdout", expected_out, run.out);
  }
  if (c.check_stderr) {
    std::string expected_err = expand(c.expected_stderr, values);
    if (run.err != expected_err) {
      problems += describe_mismatch("stderr", expected_err, run.err);
    }
  }
  if (problems.empty()) return;
  if (!c.check_stderr && !run.err.empty()) {
    problems += "  stderr (not compared):\n" + show_block(run.err, 0);
  }
  fail(problems + context);
}

// gtest requires a Test subclass for registered tests; this is the only one.
struct CaseTest : testing::Test {
  explicit CaseTest(const Case* c) : test_case(c) {}
  void TestBody() override { run_case(*test_case); }
  const Case* test_case;
};

struct ProblemTest : testing::Test {
  explicit ProblemTest(const Problem* p) : problem(p) {}
  void TestBody() override {
    std::string where = problem->file;
    if (problem->line > 0) where += ":" + std::to_string(problem->line);
    ADD_FAILURE_AT(problem->file.c_str(), problem->line)
        << "bad case file " << where << ": " << problem->message;
  }
  const Problem* problem;
};

Loaded load_cases(const std::filesystem::path& directory) {
  Loaded loaded;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::directory_iterator(directory, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->path().extension() == kCaseFileExtension) files.push_back(it->path());
  }
  if (ec || files.empty()) {
    std::string why = ec ? ec.message() : "no *" + std::string(kCaseFileExtension) + " files";
    loaded.problems.push_back(
        Problem{kProblemSuite, directory.string(), 0, "cannot load cases: " + why});
    return loaded;
  }
  std::sort(files.begin(), files.end());

  std::set<std::string> full_names;
  for (const std::filesystem::path& path : files) {
    std::string suite = sanitize_name(path.stem().string());
    if (suite.empty()) suite = kProblemSuite;
    std::string contents;
    if (!read_file(path.string(), &contents)) {
      loaded.problems.push_back(Problem{suite, path.string(), 0, "cannot read file"});
      continue;
    }
    CaseFile parsed = parse_case_file(contents, path.string());
    if (!parsed.ok) {
      loaded.problems.push_back(Problem{suite, path.string(), parsed.error_line, parsed.error});
      continue;
    }
    for (Case& c : parsed.cases) {
      if (!full_names.insert(suite + "." + c.test_name).second) {
        loaded.problems.push_back(
            Problem{suite, path.string(), c.line,
                    "test " + suite + "." + c.test_name + " already exists in another case file"});
        continue;
      }
      loaded.suites.push_back(suite);
      loaded.cases.push_back(std::move(c));
    }
  }
  return loaded;
}

void register_tests(const Loaded& loaded) {
  for (std::size_t i = 0; i < loaded.cases.size(); ++i) {
    const Case* c = &loaded.cases[i];
    testing::RegisterTest(loaded.suites[i].c_str(), c->test_name.c_str(), nullptr, nullptr,
                          c->file.c_str(), c->line,
                          [c]() -> testing::Test* { return new CaseTest(c); });
  }
  std::set<std::string> used;
  for (const Problem& p : loaded.problems) {
    std::string name = kProblemTest;
    for (int n = 2; !used.insert(p.suite + "." + name).second; ++n) {
      name = std::string(kProblemTest) + "_" + std::to_string(n);
    }
    testing::RegisterTest(p.suite.c_str(), name.c_str(), nullptr, nullptr, p.file.c_str(), p.line,
                          [&p]() -> testing::Test* { return new ProblemTest(&p); });
  }
}

}  // namespace
}  // namespace pilot::transcript

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const pilot::transcript::Loaded loaded =
      pilot::transcript::load_cases(pilot::transcript::cases_directory());
  pilot::transcript::register_tests(loaded);
  return RUN_ALL_TESTS();
}
