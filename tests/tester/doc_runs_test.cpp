// The runs of pilot-test that the guide and the README show, run as they stand: a
// ```scenarios NAME block is a scenario file the reader saves (```scenarios NAME now: what the
// file holds by then, after an --update), a ```console block is a command and everything it
// prints on standard output ("```console status=N": it exits with N, else 0; "```console
// crlf": its lines end in CR LF). The guide's runs happen in a folder with a copy of every
// example lesson; the README's in the source tree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"

#ifndef PILOT_TEST_BINARY
#error "PILOT_TEST_BINARY must be defined by the build"
#endif
#ifndef PILOT_SOURCE_DIR
#error "PILOT_SOURCE_DIR must be defined by the build"
#endif

namespace pilot::tester {
namespace {

constexpr auto RUN_TIMEOUT = std::chrono::seconds(30);
constexpr std::string_view FENCE = "```";
constexpr std::string_view PROMPT = "$ ";

struct block {
  int line = 0;
  std::vector<std::string> info;  // the words after the fence
  std::string body;
};

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  size_t pos = 0;
  while ((pos = s.find_first_not_of(" \t", pos)) != std::string_view::npos) {
    size_t end = s.find_first_of(" \t", pos);
    if (end == std::string_view::npos) end = s.size();
    out.emplace_back(s.substr(pos, end - pos));
    pos = end;
  }
  return out;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<block> read_blocks(const std::string& text) {
  std::vector<block> blocks;
  bool inside = false;
  int number = 0;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    number++;
    bool fence = line.substr(0, FENCE.size()) == FENCE;
    if (inside && fence && words(line.substr(FENCE.size())).empty()) {
      inside = false;
    } else if (inside) {
      blocks.back().body.append(line).push_back('\n');
    } else if (fence) {
      blocks.push_back({number, words(line.substr(FENCE.size())), ""});
      inside = true;
    }
  }
  return blocks;
}

// Runs the document's scenario blocks and console blocks in order, in `folder`; `command` is
// the name the document gives pilot-test. Returns how many commands ran.
int run_document(const std::string& document, const std::string& folder, const std::string& command,
                 bool may_write) {
  std::vector<block> blocks = read_blocks(read_file(document));
  int commands = 0;
  for (const block& b : blocks) {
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
        EXPECT_EQ(b.body, read_file(file)) << where << ": the file holds something else";
      } else {
        std::ofstream(file, std::ios::binary) << b.body;
      }
      continue;
    }
    if (b.info[0] != "console") continue;
    int status = 0;
    bool crlf = b.info.size() == 2 && b.info[1] == "crlf";
    if (b.info.size() > 2 || (b.info.size() == 2 && !crlf && b.info[1].rfind("status=", 0) != 0)) {
      ADD_FAILURE() << where << ": a ```console block takes no option but status=N or crlf";
      continue;
    }
    if (b.info.size() == 2 && !crlf) status = std::stoi(b.info[1].substr(7));
    size_t first_end = b.body.find('\n');
    std::string first = b.body.substr(0, first_end);
    std::vector<std::string> argv = first.size() > PROMPT.size()
                                        ? words(first.substr(PROMPT.size()))
                                        : std::vector<std::string>{};
    if (first.rfind(PROMPT, 0) != 0 || argv.empty() || argv[0] != command) {
      ADD_FAILURE() << where << ": a ```console block begins with '$ " << command << " ...'";
      continue;
    }
    transcript::RunRequest request;
    request.binary = PILOT_TEST_BINARY;
    request.argv = argv;
    request.working_directory = folder;
    request.timeout = RUN_TIMEOUT;
    transcript::RunResult r = transcript::run_child(request);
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
  std::string folder =
      (std::filesystem::temp_directory_path() / ("pilot-test-guide-" + std::to_string(getpid())))
          .string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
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
  std::filesystem::remove_all(folder);
}

TEST(DocRuns, Readme) {
  int commands = run_document(std::string(PILOT_SOURCE_DIR) + "/README.md", PILOT_SOURCE_DIR,
                              "build/pilot-test", false);
  EXPECT_GT(commands, 0) << "the README shows no run of pilot-test";
}

}  // namespace
}  // namespace pilot::tester
