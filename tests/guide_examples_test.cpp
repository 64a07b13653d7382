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
#include "markdown_blocks.h"
#include "scratch_folder.h"
#include "test_paths.h"

#ifndef PILOT_SOURCE_DIR
#error "PILOT_SOURCE_DIR must be defined by the build"
#endif

namespace pilot::transcript {
namespace {

// The lesson file every example runs as; its name shows in no output.
constexpr const char* LESSON_FILE_NAME = "lesson.pil";
// The documents whose examples are run, relative to the repository.
constexpr const char* GUIDE = "docs/language.md";
constexpr const char* README = "README.md";

struct doc_example {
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

std::string at(const markdown::fenced_block& block) {
  return "line " + std::to_string(block.line) + ": ";
}

// Reads a document's blocks as examples; other blocks (```sh, ```text, ...)
// are left alone.
std::string read_examples(const char* document, const std::vector<markdown::fenced_block>& blocks,
                          std::vector<doc_example>* examples) {
  auto kind = [&](std::size_t i) { return blocks[i].info.empty() ? "" : blocks[i].info[0]; };
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (kind(i) == "input" || kind(i) == "output") {
      return at(blocks[i]) + "```" + kind(i) + " without a ```pilot block before it";
    }
    if (kind(i) != "pilot") continue;

    doc_example example;
    example.document = document;
    example.line = blocks[i].line;
    example.program = blocks[i].body;
    for (std::size_t w = 1; w < blocks[i].info.size(); ++w) {
      if (blocks[i].info[w] != "-d") {
        return at(blocks[i]) + "unknown option '" + blocks[i].info[w] + "'";
      }
      example.trace = true;
    }
    auto next_is = [&](std::string_view next) {
      return i + 1 < blocks.size() && blocks[i + 1].follows_block && kind(i + 1) == next;
    };
    if (next_is("input")) {
      ++i;
      if (blocks[i].info.size() != 1) return at(blocks[i]) + "```input takes no options";
      example.input = blocks[i].body;
    }
    if (!next_is("output")) {
      return at(blocks[i]) + "an example needs an ```output block right after it";
    }
    ++i;
    for (std::size_t w = 1; w < blocks[i].info.size(); ++w) {
      if (!markdown::read_status_word(blocks[i].info[w], &example.status)) {
        return at(blocks[i]) + "unknown option '" + blocks[i].info[w] + "'";
      }
    }
    example.output = blocks[i].body;
    examples->push_back(example);
  }
  if (examples->empty()) return "no ```pilot examples found";
  return "";
}

std::vector<doc_example> load_examples(const char* document) {
  std::string path = std::string(PILOT_SOURCE_DIR) + "/" + document;
  std::string text;
  std::vector<markdown::fenced_block> blocks;
  std::vector<doc_example> examples;
  std::string problem;
  if (!read_file(path, &text)) {
    problem = "cannot read the file";
  } else if (markdown::read_fenced_blocks(text, &blocks, &problem)) {
    problem = read_examples(document, blocks, &examples);
  }
  for (doc_example& example : examples) example.path = path;
  if (problem.empty()) return examples;
  doc_example broken;
  broken.document = document;
  broken.path = path;
  broken.problem = std::string(document) + ": " + problem;
  return {broken};
}

// Shown by gtest in place of the example's bytes, and so in the test list.
void PrintTo(const doc_example& example, std::ostream* out) {
  *out << example.document << ":" << example.line;
}

struct DocumentExample : testing::TestWithParam<doc_example> {};

TEST_P(DocumentExample, PrintsWhatTheDocumentShows) {
  const doc_example& example = GetParam();
  ASSERT_TRUE(example.problem.empty()) << example.problem;
  auto fail = [&example](const std::string& message) {
    ADD_FAILURE_AT(example.path.c_str(), example.line)
        << "example at " << example.document << ":" << example.line << ": " << message;
  };

  scratch_folder dir;
  std::string error;
  if (dir.path.empty()) return fail(dir.problem);
  if (!write_file(dir.path + "/" + LESSON_FILE_NAME, example.program, &error)) return fail(error);

  run_request request;
  request.binary = pilot_binary();
  request.argv = {"pilot"};
  if (example.trace) request.argv.push_back("-d");
  request.argv.push_back(LESSON_FILE_NAME);
  request.working_directory = dir.path;
  request.input = example.input;
  run_result run = run_child(request);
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

std::string example_name(const testing::TestParamInfo<doc_example>& info) {
  if (info.param.line == 0) return "format";
  return "line_" + std::to_string(info.param.line);
}

INSTANTIATE_TEST_SUITE_P(Guide, DocumentExample, testing::ValuesIn(load_examples(GUIDE)),
                         example_name);
INSTANTIATE_TEST_SUITE_P(Readme, DocumentExample, testing::ValuesIn(load_examples(README)),
                         example_name);

}  // namespace
}  // namespace pilot::transcript
