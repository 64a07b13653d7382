// The pilot-check command in-process: what it takes from its process (standard input, a
// terminal, NO_COLOR), its messages and its statuses, over files in a fresh folder.
#include "check/command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "check/survey.h"
#include "command_run.h"
#include "scratch_folder.h"

namespace pilot::check {

namespace {

// Drives run_pilot_check in-process and compares what it prints, its messages and its status. This
// helper makes the call through run_command, which supplies both outputs; a test that needs
// standard input puts a descriptor into check_process first. Pipes are fed from a second thread,
// so that a full pipe cannot block the test itself. The last test makes the call directly, because
// it needs an output whose delivery fails.
command_result run(const std::vector<std::string>& args, const check_process& process = {}) {
  return run_command(
      [&](output& out, output& err) { return run_pilot_check(args, process, out, err); });
}

// Gives a warning but no error, so the status is 0 by default and 1 with --werror.
constexpr const char* CASE_LESSON = "A:\nM: Rome\n";
constexpr const char* CASE_FINDING =
    "2:4: warning: `Rome` is written in one case only: matching tells upper and lower case "
    "apart, so `rome` matches no keyword [keyword-case]\n";

TEST(CheckCommand, ColorsOnlyATerminalWithoutNoColor) {
  scratch_folder folder;
  std::string lesson = folder.write("l.pil", CASE_LESSON);
  struct color_case {
    bool terminal;
    const char* no_color;
    std::vector<std::string> options;
    bool colored;
  };
  // The fourth row sets NO_COLOR to an empty string, which counts as not set. The last shows that
  // JSON stays plain even on a terminal.
  const color_case cases[] = {
      {false, nullptr, {}, false},
      {true, nullptr, {}, true},
      {true, "1", {}, false},
      {true, "", {}, true},
      {false, nullptr, {"--color"}, true},
      {true, nullptr, {"--no-color"}, false},
      {true, nullptr, {"--format=json"}, false},
  };
  for (const color_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "terminal " << c.terminal << ", NO_COLOR "
                                    << (c.no_color != nullptr ? c.no_color : "(unset)"));
    check_process process;
    process.output_is_terminal = c.terminal;
    process.no_color = c.no_color;
    std::vector<std::string> args = c.options;
    args.push_back(lesson);
    command_result r = run(args, process);
    EXPECT_EQ(c.colored, r.out.find('\x1b') != std::string::npos) << r.out;
    EXPECT_EQ(CHECK_CLEAN, r.status);
  }
}

TEST(CheckCommand, ReadsStandardInputForDash) {
  typed_input typed(CASE_LESSON);
  ASSERT_EQ("", typed.problem());
  check_process process;
  process.input_fd = typed.fd();
  command_result r = run({"--werror", "-"}, process);
  EXPECT_EQ(std::string("<stdin>:") + CASE_FINDING, r.out.substr(0, r.out.find('\n') + 1));
  EXPECT_EQ("", r.err);
  EXPECT_EQ(CHECK_FINDINGS, r.status);
}

TEST(CheckCommand, FilesThatAreNoLessonsAreNamedAndTheOthersChecked) {
  scratch_folder folder;
  std::string lesson = folder.write("l.pil", CASE_LESSON);
  std::string missing = folder.path + "/missing.pil";
  // The lesson comes last, so its finding shows that two failures did not stop the run; the status
  // is trouble all the same.
  command_result r = run({missing, folder.path, lesson});
  EXPECT_EQ("pilot-check: " + missing + ": No such file or directory\npilot-check: " + folder.path +
                ": is a directory, not a lesson\n",
            r.err);
  EXPECT_EQ(lesson + ":" + CASE_FINDING, r.out.substr(0, r.out.find('\n') + 1));
  EXPECT_EQ(CHECK_TROUBLE, r.status);
}

TEST(CheckCommand, NamesOfFilesShownAsTheyWouldNotPlayOnATerminal) {
  scratch_folder folder;
  std::string missing = folder.path + "/\x1b]0;PWNED\x07.pil";
  // The rule's name is refused while the options are read, before any file is opened, so the
  // missing file is reported only by the second run.
  command_result r = run({missing, "-W\x1b[2J"});
  EXPECT_EQ("pilot-check: no rule is named '\\x1b[2J' (pilot-check --list-rules lists them)\n",
            r.err.substr(0, r.err.find('\n') + 1));
  r = run({missing});
  EXPECT_EQ("pilot-check: " + folder.path + "/\\x1b]0;PWNED\\x07.pil: No such file or directory\n",
            r.err);
}

// Writes `piece` into a pipe again and again until `most` bytes are written or the reader has
// gone; how many it wrote.
size_t feed(int fd, const std::string& piece, size_t most) {
  size_t written = 0;
  while (written < most) {
    ssize_t n = write(fd, piece.data(), piece.size());
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  close(fd);
  return written;
}

TEST(CheckCommand, ReadsAPipeOnlyAsFarAsALessonCanGo) {
  struct stream_case {
    const char* name;
    std::string piece;
    std::string problem;
  };
  // The length 7 is given because the literal holds a NUL: 4 bytes of text, then 3 more. The
  // second piece reaches 65536 characters after 16 writes. The third has 2 + 4093 + 1 = 4096
  // bytes, so 16384 of them make 67108864.
  const stream_case cases[] = {
      {"binary bytes", std::string("T:x\n\0\x01\x02", 7),
       "holds NUL bytes, as a binary file does: it is not a lesson"},
      {"a line with no end", std::string(4096, 'x'),
       "line 1 is longer than 65536 characters: this is not a lesson"},
      // Remarks that pilot reads in pieces: many bytes, few lines to read.
      {"lines with no end", "R:" + std::string(4093, 'x') + "\n",
       "is longer than 67108864 bytes: this is not a lesson"},
  };
  void (*was)(int) = signal(SIGPIPE, SIG_IGN);  // the feeder learns of the end from EPIPE
  for (const stream_case& c : cases) {
    SCOPED_TRACE(c.name);
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    size_t most = MAX_CHECKED_LESSON_BYTES * 2;
    size_t written = 0;
    std::thread feeder([&] { written = feed(fds[1], c.piece, most); });
    check_process process;
    process.input_fd = fds[0];
    command_result r = run({"-"}, process);
    // Must come before the join: a feeder blocked on a full pipe wakes with an error only when the
    // read end is closed.
    close(fds[0]);
    feeder.join();
    EXPECT_EQ("pilot-check: <stdin>: " + c.problem + " (read no further)\n", r.err);
    EXPECT_EQ(CHECK_TROUBLE, r.status);
    // The extra 1048576 bytes leave room for what was written into the pipe but not read. written
    // is looked at only after the join, as the feeder's thread sets it.
    EXPECT_LT(written, MAX_CHECKED_LESSON_BYTES + (1 << 20));
  }
  signal(SIGPIPE, was);
}

// Standard output as a pipe whose reader has gone, with SIGPIPE ignored.
class closed_pipe : public output {
 public:
  int error() const override { return EPIPE; }

 protected:
  bool deliver(const char*, size_t) override { return false; }
};

TEST(CheckCommand, QuietWhenTheReaderOfItsOutputHasGone) {
  scratch_folder folder;
  std::string lesson = folder.write("l.pil", "J: *NOWHERE\n");
  closed_pipe out;
  string_output err;
  // The lesson is given twice, but delivery fails after the first, so the run ends there with the
  // error already counted and no message.
  EXPECT_EQ(CHECK_FINDINGS, run_pilot_check({lesson, lesson}, check_process(), out, err));
  EXPECT_EQ("", err.str());
}

}  // namespace

}  // namespace pilot::check
