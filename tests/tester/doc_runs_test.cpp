// The runs of pilot-test that the guide and the README show, run as they stand: a
// ```scenarios NAME block is a scenario file the reader saves (```scenarios NAME now: what the
// file holds by then, after an --update), a ```console block is a command and everything it
// prints on standard output ("```console status=N": it exits with N, else 0; "```console
// crlf": its lines end in CR LF). The guide's runs happen in a folder with a copy of every
// example lesson; the README's in the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "markdown_blocks.h"
#include "scratch_folder.h"
#include "test_paths.h"

#ifndef PILOT_SOURCE_DIR
#error "PILOT_SOURCE_DIR must be defined by the build"
#endif

namespace pilot::tester {
namespace {

constexpr auto RUN_TIMEOUT = std::chrono::seconds(30);
constexpr std::string_view PROMPT = "$ ";

// Runs the document's scenario blocks and console blocks in order, in `folder`; `command` is
// the name the document gives pilot-test. Returns how many commands ran.
int run_document(const std::string& document, const std::string& folder, const std::string& command,
                 bool may_write) {
  std::vector<markdown::fenced_block> blocks;
  std::string problem;
  if (!markdown::read_fenced_blocks(file_bytes(document), &blocks, &problem)) {
    ADD_FAILURE() << document << ": " << problem;
    return 0;
  }
  int commands = 0;
  for (const markdown::fenced_block& b : blocks) {
    if (b.info.empty()) continue;
    std::string where = document + ":" + std::to_string(b.line);
    if (b.info[0] == "scenarios") {
      if (!may_write || b.info.size() < 2 || b.info.size() > 3 ||
          (b.info.size() == 3 && b.info[2] != "now")) {
        ADD_FAILURE() << where << ": a ```scenarios block takes a file name and an optional now";
        continue;
      }
      std::filesystem::path file = std::filesystem::path(folder) / b.info[1];
      if (b.info.size() == 3) {
        EXPECT_EQ(b.body, file_bytes(file)) << where << ": the file holds something else";
      } else {
        std::ofstream(file, std::ios::binary) << b.body;
      }
      continue;
    }
    if (b.info[0] != "console") continue;
    int status = 0;
    bool crlf = b.info.size() == 2 && b.info[1] == "crlf";
    if (b.info.size() > 2 ||
        (b.info.size() == 2 && !crlf && !markdown::read_status_word(b.info[1], &status))) {
      ADD_FAILURE() << where << ": a ```console block takes no option but status=N or crlf";
      continue;
    }
    size_t first_end = b.body.find('\n');
    std::string first = b.body.substr(0, first_end);
    std::vector<std::string> argv = first.size() > PROMPT.size()
                                        ? markdown::split_words(first.substr(PROMPT.size()))
                                        : std::vector<std::string>{};
    if (first.rfind(PROMPT, 0) != 0 || argv.empty() || argv[0] != command) {
      ADD_FAILURE() << where << ": a ```console block begins with '$ " << command << " ...'";
      continue;
    }
    transcript::run_request request;
    request.binary = transcript::tester_binary();
    request.argv = argv;
    request.working_directory = folder;
    request.timeout = RUN_TIMEOUT;
    transcript::run_result r = transcript::run_child(request);
    commands++;
    EXPECT_EQ("", transcript::run_trouble(request, r)) << where;
    std::string expected = b.body.substr(first_end + 1);
    if (crlf) {
      for (size_t at = expected.find('\n'); at != std::string::npos;
           at = expected.find('\n', at + 2)) {
        expected.insert(at, 1, '\r');
      }
    }
    EXPECT_EQ(expected, r.out) << where << ": " << first;
    EXPECT_EQ(status, r.exit_status()) << where << ": " << first << "\n" << r.err;
  }
  return commands;
}

TEST(DocRuns, Guide) {
  scratch_folder scratch;
  ASSERT_NE(scratch.path, "") << scratch.problem;
  const std::string& folder = scratch.path;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PILOT_SOURCE_DIR) + "/examples")) {
    if (entry.path().extension() == ".pil") {
      std::filesystem::copy_file(entry.path(),
                                 std::filesystem::path(folder) / entry.path().filename());
    }
  }
  int commands =
      run_document(std::string(PILOT_SOURCE_DIR) + "/docs/language.md", folder, "pilot-test", true);
  EXPECT_GT(commands, 0) << "the guide shows no run of pilot-test";
}

TEST(DocRuns, Readme) {
  int commands = run_document(std::string(PILOT_SOURCE_DIR) + "/README.md", PILOT_SOURCE_DIR,
                              "build/pilot-test", false);
  EXPECT_GT(commands, 0) << "the README shows no run of pilot-test";
}

}  // namespace
}  // namespace pilot::tester
