// Runs every example of the language guide (docs/language.md) and of the
// README with the built pilot and compares its output and exit status byte for
// byte, so neither can drift from the interpreter. The form of an example is
// described in tests/README.md: a ```pilot block, an optional ```input block
// and an ```output block, separated by blank lines only. Each example is its
// own test, named after the line of its ```pilot fence; its parameter shows as
// the document's path in the repository and that line, so no name depends on
// where the checkout is.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "byte_text.h"
#include "child_process.h"
#include "scratch_folder.h"
#include "test_paths.h"

#ifndef PILOT_SOURCE_DIR
#error "PILOT_SOURCE_DIR must be defined by the build"
#endif

namespace pilot::transcript {
namespace {

constexpr std::string_view kFence = "```";
constexpr std::string_view kStatusOption = "status=";
constexpr int kMaxExitStatus = 255;
// The lesson file every example runs as; its name shows in no output.
constexpr const char* kLessonFileName = "lesson.pil";
// The documents whose examples are run, relative to the repository.
constexpr const char* kGuide = "docs/language.md";
constexpr const char* kReadme = "README.md";

struct Example {
  const char* document = "";  // relative to the repository, as test names show it
  std::string path;           // where the document is read, for failure locations
  int line = 0;               // line of the ```pilot fence; 0 for a problem with the document
  bool trace = false;
  std::string program;
  std::string input;
  std::string output;
  int status = 0;
  std::string problem;  // set when the document could not be read as examples
};

// One fenced block of a document.
struct Block {
  int line = 0;
  std::string info;            // the fence's info string, e.g. "output status=1"
  std::string body;            // every line with its line feed
  bool follows_block = false;  // only blank lines since the previous block
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  while (!(s = trim(s)).empty()) {
    std::size_t end = s.find_first_of(" \t");
    if (end == std::string_view::npos) end = s.size();
    out.push_back(s.substr(0, end));
    s.remove_prefix(end);
  }
  return out;
}

// Cuts a document into fenced blocks; returns "" or a problem.
std::string read_blocks(std::string_view text, std::vector<Block>* blocks) {
  bool in_block = false;
  bool only_blank_since_block = false;
  int line_number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    bool fence = line.substr(0, kFence.size()) == kFence;
    if (in_block) {
      if (fence && trim(line.substr(kFence.size())).empty()) {
        in_block = false;
        only_blank_since_block = true;
      } else {
        blocks->back().body.append(line).push_back('\n');
      }
    } else if (fence) {
      Block block;
      block.line = line_number;
      block.info = std::string(trim(line.substr(kFence.size())));
      block.follows_block = only_blank_since_block;
      blocks->push_back(block);
      in_block = true;
    } else if (!trim(line).empty()) {
      only_blank_since_block = false;
    }
  }
  if (in_block)
    return "the block at line " + std::to_string(blocks->back().line) + " is not closed";
  return "";
}

std::string at(const Block& block) { return "line " + std::to_string(block.line) + ": "; }

// Reads a document's blocks as examples; other blocks (```sh, ```text, ...)
// are left alone.
std::string read_examples(const char* document, const std::vector<Block>& blocks,
                          std::vector<Example>* examples) {
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    std::vector<std::string_view> info = words(blocks[i].info);
    if (info.empty()) continue;
    if (info[0] == "input" || info[0] == "output") {
      return at(blocks[i]) + "```" + std::string(info[0]) + " without a ```pilot block before it";
    }
    if (info[0] != "pilot") continue;

    Example example;
    example.document = document;
    example.line = blocks[i].line;
    example.program = blocks[i].body;
    for (std::size_t w = 1; w < info.size(); ++w) {
      if (info[w] != "-d") return at(blocks[i]) + "unknown option '" + std::string(info[w]) + "'";
      example.trace = true;
    }
    auto next_is = [&](std::string_view kind) {
      if (i + 1 >= blocks.size() || !blocks[i + 1].follows_block) return false;
      std::vector<std::string_view> next = words(blocks[i + 1].info);
      return !next.empty() && next[0] == kind;
    };
    if (next_is("input")) {
      ++i;
      if (words(blocks[i].info).size() != 1) return at(blocks[i]) + "```input takes no options";
      example.input = blocks[i].body;
    }
    if (!next_is("output")) {
      return at(blocks[i]) + "an example needs an ```output block right after it";
    }
    ++i;
    std::vector<std::string_view> out_info = words(blocks[i].info);
    for (std::size_t w = 1; w < out_info.size(); ++w) {
      std::string_view option = out_info[w];
      std::string_view value = option.substr(kStatusOption.size());
      if (option.substr(0, kStatusOption.size()) != kStatusOption || value.empty() ||
          value.find_first_not_of("0123456789") != std::string_view::npos || value.size() > 3 ||
          std::stoi(std::string(value)) > kMaxExitStatus) {
        return at(blocks[i]) + "unknown option '" + std::string(option) + "'";
      }
      example.status = std::stoi(std::string(value));
    }
    example.output = blocks[i].body;
    examples->push_back(example);
  }
  if (examples->empty()) return "no ```pilot examples found";
  return "";
}

std::vector<Example> load_examples(const char* document) {
  std::string path = std::string(PILOT_SOURCE_DIR) + "/" + document;
  std::string text;
  std::vector<Block> blocks;
  std::vector<Example> examples;
  std::string problem =
      !read_file(path, &text) ? "cannot read the file" : read_blocks(text, &blocks);
  if (problem.empty()) problem = read_examples(document, blocks, &examples);
  for (Example& example : examples) example.path = path;
  if (problem.empty()) return examples;
  Example broken;
  broken.document = document;
  broken.path = path;
  broken.problem = std::string(document) + ": " + problem;
  return {broken};
}

// Shown by gtest in place of the example's bytes, and so in the test list.
void PrintTo(const Example& example, std::ostream* out) {
  *out << example.document << ":" << example.line;
}

struct DocumentExample : testing::TestWithParam<Example> {};

TEST_P(DocumentExample, PrintsWhatTheDocumentShows) {
  const Example& example = GetParam();
  ASSERT_TRUE(example.problem.empty()) << example.problem;
  auto fail = [&example](const std::string& message) {
    ADD_FAILURE_AT(example.path.c_str(), example.line)
        << "example at " << example.document << ":" << example.line << ": " << message;
  };

  scratch_folder dir;
  std::string error;
  if (dir.path.empty()) return fail(dir.problem);
  if (!write_file(dir.path + "/" + kLessonFileName, example.program, &error)) return fail(error);

  RunRequest request;
  request.binary = pilot_binary();
  request.argv = {"pilot"};
  if (example.trace) request.argv.push_back("-d");
  request.argv.push_back(kLessonFileName);
  request.working_directory = dir.path;
  request.input = example.input;
  RunResult run = run_child(request);
  if (std::string trouble = run_trouble(request, run); !trouble.empty()) return fail(trouble);

  std::string problems;
  if (run.exit_status() != example.status) {
    problems += "expected exit status " + std::to_string(example.status) + ", got " +
                run.status_text() + "\n";
  }
  if (run.out != example.output) {
    problems += describe_mismatch("stdout", example.output, run.out);
  }
  if (!problems.empty()) fail(problems);
}

std::string example_name(const testing::TestParamInfo<Example>& info) {
  if (info.param.line == 0) return "format";
  return "line_" + std::to_string(info.param.line);
}

INSTANTIATE_TEST_SUITE_P(Guide, DocumentExample, testing::ValuesIn(load_examples(kGuide)),
                         example_name);
INSTANTIATE_TEST_SUITE_P(Readme, DocumentExample, testing::ValuesIn(load_examples(kReadme)),
                         example_name);

}  // namespace
}  // namespace pilot::transcript
