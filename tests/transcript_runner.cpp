// Black-box transcript tests: every case in tests/transcripts/*.t runs the
// built pilot binary as a child process and compares its stdout, exit status
// and (when given) stderr byte for byte. Each case is its own gtest, named
// <file stem>.<case name>.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "byte_text.h"
#include "case_file.h"
#include "child_process.h"
#include "scratch_dir.h"
#include "test_paths.h"

namespace transcript {
namespace {

constexpr auto kCaseTimeout = std::chrono::seconds(20);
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

std::string status_problem(int wait_status, int expected) {
  if (!WIFEXITED(wait_status)) {
    return "pilot was " + describe_wait_status(wait_status) + ", expected exit status " +
           std::to_string(expected) + "\n";
  }
  int got = WEXITSTATUS(wait_status);
  if (got == expected) return "";
  return "exit status: expected " + std::to_string(expected) + ", got " +
         std::to_string(got) + "\n";
}

void run_case(const Case& c) {
  auto fail = [&c](const std::string& message) {
    ADD_FAILURE_AT(c.file.c_str(), c.line) << "case '" << c.name << "': " << message;
  };

  ScratchDir dir;
  std::string error;
  if (!make_scratch_dir(&dir, &error)) return fail(error);
  Placeholders values;
  values.directory_path = dir.path;
  values.program_path =
      dir.path + "/" + (c.program_missing ? kMissingProgramFileName : kProgramFileName);
  if (!c.program_missing && !write_file(values.program_path, c.program, &error)) {
    return fail(error);
  }

  SpawnRequest request;
  request.binary = pilot_binary();
  request.argv.push_back(c.argv0);
  for (const Template& arg : c.args) request.argv.push_back(expand(arg, values));
  request.working_directory = dir.path;
  request.stdin_closed = c.stdin_closed;

  Child child;
  ChildGuard guard{&child};
  if (!spawn_child(request, &child, &error)) return fail(error);

  Captured captured;
  auto deadline = Clock::now() + kCaseTimeout;
  PumpResult pumped = finish_child(&child, c.input, deadline, &captured, &error);
  std::string context = "\n  command: " + command_line(request) + "\n";
  switch (pumped) {
    case PumpResult::timed_out:
      return fail("pilot did not finish within " + std::to_string(kCaseTimeout.count()) +
                  " s and was killed" + context + "  stdout so far:\n" +
                  show_block(captured.out, captured.out.size()));
    case PumpResult::too_much_output:
      return fail("pilot wrote more than " + std::to_string(kMaxCapturedBytes) +
                  " bytes and was killed" + context);
    case PumpResult::io_error: return fail(error + context);
    case PumpResult::target_reached:
    case PumpResult::streams_closed: break;
  }

  std::string problems = status_problem(child.wait_status, c.status);
  std::string expected_out = expand(c.output, values);
  if (captured.out != expected_out) {
    problems += describe_mismatch("stdout", expected_out, captured.out);
  }
  if (c.check_stderr) {
    std::string expected_err = expand(c.expected_stderr, values);
    if (captured.err != expected_err) {
      problems += describe_mismatch("stderr", expected_err, captured.err);
    }
  }
  if (problems.empty()) return;
  if (!c.check_stderr && !captured.err.empty()) {
    problems += "  stderr (not compared):\n" + show_block(captured.err, 0);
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

bool read_whole_file(const std::filesystem::path& path, std::string* contents) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  contents->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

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
    if (!read_whole_file(path, &contents)) {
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
        loaded.problems.push_back(Problem{suite, path.string(), c.line,
                                          "test " + suite + "." + c.test_name +
                                              " already exists in another case file"});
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
    testing::RegisterTest(p.suite.c_str(), name.c_str(), nullptr, nullptr, p.file.c_str(),
                          p.line, [&p]() -> testing::Test* { return new ProblemTest(&p); });
  }
}

}  // namespace
}  // namespace transcript

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  transcript::ignore_sigpipe();
  const transcript::Loaded loaded = transcript::load_cases(transcript::cases_directory());
  transcript::register_tests(loaded);
  return RUN_ALL_TESTS();
}
