// The guide's and the README's lessons through pilot-check: every ```pilot and ```lesson
// block of the guide must be clean, or give exactly what the ```check blocks after it show
// (the format is in the comment at the top of docs/language.md); the README's ```check
// blocks are compared the same way. A ```lesson block is a lesson that never ends: pilot must
// still be printing after a megabyte. Every example lesson in examples/ must be clean or
// shown in the guide, and every rule must have its section in the guide and an exact
// finding in some test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "byte_text.h"
#include "check_paths.h"
#include "child_process.h"
#include "markdown_blocks.h"
#include "scratch_folder.h"

namespace pilot::check_test {
namespace {

constexpr const char* LESSON_NAME = "lesson.pil";
constexpr size_t FOR_EVER_BYTES = 1 << 20;

// One ```check block: what pilot-check prints when run so.
struct expected_check {
  int line = 0;
  std::vector<std::string> options;
  std::string name = LESSON_NAME;  // the file the lesson is saved as
  std::string file;                // a file of the repository to check instead
  int status = 0;
  std::string output;
};

// A lesson of a document with the check blocks after it, or a check block of a file.
struct example {
  std::string document;
  int line = 0;             // of its fence
  bool is_lesson = false;   // else a ```check file= block
  bool never_ends = false;  // a ```lesson block
  bool must_be_clean = false;
  std::string program;
  std::vector<expected_check> checks;
  std::string problem;
};

std::vector<example> read_document(const std::string& path, bool guide) {
  std::vector<example> out;
  int last_lesson = -1;
  auto broken = [&](int line, const std::string& why) {
    example e;
    e.document = path;
    e.problem = path + ":" + std::to_string(line) + ": " + why;
    return std::vector<example>{e};
  };
  std::vector<markdown::fenced_block> blocks;
  std::string problem;
  if (!markdown::read_fenced_blocks(file_bytes(path), &blocks, &problem)) return broken(0, problem);
  for (const markdown::fenced_block& block : blocks) {
    const std::vector<std::string>& info = block.info;
    if (info.empty()) continue;
    if (info[0] == "pilot" || info[0] == "lesson") {
      example e;
      e.document = path;
      e.line = block.line;
      e.is_lesson = true;
      e.never_ends = info[0] == "lesson";
      e.must_be_clean = guide;
      e.program = block.body;
      out.push_back(e);
      last_lesson = static_cast<int>(out.size()) - 1;
      continue;
    }
    if (info[0] != "check") continue;
    expected_check c;
    c.line = block.line;
    c.output = block.body;
    for (size_t i = 1; i < info.size(); i++) {
      const std::string& w = info[i];
      if (w.rfind("status=", 0) == 0) {
        if (!markdown::read_status_word(w, &c.status)) return broken(block.line, "bad " + w);
      } else if (w.rfind("as=", 0) == 0) {
        c.name = w.substr(3);
      } else if (w.rfind("file=", 0) == 0) {
        c.file = w.substr(5);
      } else {
        c.options.push_back(w);
      }
    }
    if (!c.file.empty()) {
      example e;
      e.document = path;
      e.line = block.line;
      e.checks.push_back(c);
      out.push_back(e);
    } else if (last_lesson < 0) {
      return broken(block.line, "a ```check block with no lesson before it");
    } else {
      out[static_cast<size_t>(last_lesson)].checks.push_back(c);
    }
  }
  if (out.empty()) return broken(0, "no lessons found");
  return out;
}

const std::string& guide_path() {
  static const std::string path = source_dir() + "/docs/language.md";
  return path;
}

std::vector<example> all_examples() {
  std::vector<example> all = read_document(guide_path(), true);
  std::vector<example> readme = read_document(source_dir() + "/README.md", false);
  all.insert(all.end(), readme.begin(), readme.end());
  return all;
}

// What a check block expects: the lesson in a scratch directory, or a file of the repository.
void expect_check(const example& e, const expected_check& c, const std::string& directory) {
  std::vector<std::string> argv = {"pilot-check"};
  argv.insert(argv.end(), c.options.begin(), c.options.end());
  argv.push_back(c.file.empty() ? c.name : c.file);
  tool_run run = run_tool(check_binary(), argv, c.file.empty() ? directory : source_dir(), "");
  ASSERT_EQ("", run.problem);
  std::string where = e.document + ":" + std::to_string(c.line);
  EXPECT_EQ(c.status, run.status) << where << " stderr: " << run.err;
  if (run.out != c.output) {
    ADD_FAILURE_AT(e.document.c_str(), c.line)
        << where << "\n"
        << transcript::describe_mismatch("stdout", c.output, run.out);
  }
}

// Starts pilot on a lesson with no answers and tells whether it still prints after `bytes`
// bytes of output: a lesson that never ends.
bool runs_for_ever(const std::string& pilot, const std::string& directory,
                   const std::string& lesson, size_t bytes, std::string& problem) {
  transcript::spawn_request request;
  request.binary = pilot;
  request.argv = {"pilot", lesson};
  request.working_directory = directory;
  transcript::child_process child;
  transcript::child_guard guard{&child};
  if (!transcript::spawn_child(request, &child, &problem)) return false;
  transcript::captured_output captured;
  auto pumped = transcript::pump_child(
      &child, "", true, bytes, transcript::run_clock::now() + transcript::DEFAULT_RUN_TIMEOUT,
      &captured, &problem);
  switch (pumped) {
    case transcript::pump_result::target_reached: return true;
    case transcript::pump_result::streams_closed:
      problem = "pilot ended the lesson after " + std::to_string(captured.out.size()) + " bytes";
      return false;
    case transcript::pump_result::timed_out:
      problem = "pilot printed too little in time";
      return false;
    default: return false;
  }
}

struct document_example : testing::TestWithParam<example> {};

TEST_P(document_example, ChecksAsTheDocumentShows) {
  const example& e = GetParam();
  ASSERT_EQ("", e.problem);
  scratch_folder dir;
  ASSERT_NE(dir.path, "") << dir.problem;
  std::string error;
  if (e.is_lesson) {
    for (const std::string& name :
         {std::string(LESSON_NAME), e.checks.empty() ? LESSON_NAME : e.checks[0].name}) {
      ASSERT_TRUE(write_file(dir.path + "/" + name, e.program, &error)) << error;
    }
  }
  for (const expected_check& c : e.checks) expect_check(e, c, dir.path);
  if (e.is_lesson && e.checks.empty() && e.must_be_clean) {
    tool_run run = run_tool(check_binary(), {"pilot-check", LESSON_NAME}, dir.path, "");
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.out) << e.document << ":" << e.line
                           << ": the lesson is not clean; show its findings in a ```check block";
  }
  if (e.never_ends) {
    EXPECT_TRUE(runs_for_ever(pilot_binary(), dir.path, LESSON_NAME, FOR_EVER_BYTES, error))
        << e.document << ":" << e.line << ": a ```lesson block must never end: " << error;
  }
}

std::string example_name(const testing::TestParamInfo<example>& info) {
  std::string document =
      info.param.document.find("README") != std::string::npos ? "readme" : "guide";
  return document + "_line_" + std::to_string(info.param.line);
}

INSTANTIATE_TEST_SUITE_P(Documents, document_example, testing::ValuesIn(all_examples()),
                         example_name);

// Every lesson in examples/ is clean, or the guide shows what pilot-check says about it.
TEST(ExampleLessons, CleanOrShownInTheGuide) {
  std::vector<example> guide = read_document(guide_path(), true);
  std::vector<std::filesystem::path> lessons;
  for (const auto& entry : std::filesystem::directory_iterator(source_dir() + "/examples")) {
    if (entry.path().extension() == ".pil") lessons.push_back(entry.path());
  }
  ASSERT_FALSE(lessons.empty());
  for (const auto& path : lessons) {
    std::string relative = "examples/" + path.filename().string();
    bool shown = std::any_of(guide.begin(), guide.end(), [&](const example& e) {
      return !e.checks.empty() && e.checks[0].file == relative;
    });
    if (shown) continue;
    tool_run run = run_tool(check_binary(), {"pilot-check", relative}, source_dir(), "");
    EXPECT_EQ(0, run.status) << relative;
    EXPECT_EQ("", run.out) << relative
                           << " is not clean; fix it, or show its findings in the guide";
  }
}

// Every rule has its section in the guide, its name in the manual page, and some test that
// expects it by name.
TEST(Rules, EachHasASectionAndATest) {
  tool_run list = run_tool(check_binary(), {"pilot-check", "--list-rules"}, source_dir(), "");
  ASSERT_EQ(0, list.status);
  std::string guide = file_bytes(guide_path());
  std::string manual = file_bytes(source_dir() + "/docs/pilot-check.1");
  std::string expected;  // every check block and case file
  for (const example& e : read_document(guide_path(), true)) {
    for (const expected_check& c : e.checks) expected += c.output;
  }
  for (const char* folder : {"/tests/check/cases", "/tests/transcripts"}) {
    for (const auto& entry : std::filesystem::directory_iterator(source_dir() + folder)) {
      expected += file_bytes(entry.path().string());
    }
  }
  std::istringstream rules(list.out);
  int count = 0;
  for (std::string line; std::getline(rules, line); count++) {
    std::string name = markdown::split_words(line).at(0);
    EXPECT_NE(std::string::npos, guide.find("\n#### " + name + "\n"))
        << name << " has no section in the guide";
    bool in_manual = manual.find(".B " + name + "\n") != std::string::npos ||
                     manual.find(".BR " + name + " ") != std::string::npos;
    EXPECT_TRUE(in_manual) << name << " is not in docs/pilot-check.1";
    EXPECT_NE(std::string::npos, expected.find("[" + name + "]"))
        << name << " is expected by no test";
  }
  EXPECT_GT(count, 0);
}

// --fix leaves nothing for a second --fix to change, every rule on, in every lesson of the
// guide and of examples/: its rounds go on until none applies, and no fix makes a line that
// another fix, or pilot's cut of a long line, would take apart again.
TEST(FixedLessons, ASecondFixChangesNothing) {
  std::vector<std::string> lessons;
  for (const example& e : read_document(guide_path(), true)) {
    if (e.is_lesson) lessons.push_back(e.program);
  }
  for (const auto& entry : std::filesystem::directory_iterator(source_dir() + "/examples")) {
    if (entry.path().extension() == ".pil") lessons.push_back(file_bytes(entry.path().string()));
  }
  ASSERT_FALSE(lessons.empty());
  for (const std::string& lesson : lessons) {
    SCOPED_TRACE(lesson);
    scratch_folder dir;
    ASSERT_NE(dir.path, "") << dir.problem;
    std::string error;
    ASSERT_TRUE(write_file(dir.path + "/" + LESSON_NAME, lesson, &error)) << error;
    run_tool(check_binary(), {"pilot-check", "-W", "all", "--fix", LESSON_NAME}, dir.path, "");
    std::string once = file_bytes(dir.path + "/" + LESSON_NAME);
    tool_run again =
        run_tool(check_binary(), {"pilot-check", "-W", "all", "--diff", LESSON_NAME}, dir.path, "");
    EXPECT_EQ(0, again.status) << again.out;
    EXPECT_EQ(once, file_bytes(dir.path + "/" + LESSON_NAME));
  }
}

}  // namespace
}  // namespace pilot::check_test
