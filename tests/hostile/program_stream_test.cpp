// A program that cannot be repositioned (a pipe, a FIFO) runs exactly as the same bytes from a
// regular file: every transcript case again with its program through a pipe, programs far
// larger than a read block jumping back to their start, and memory running out while their
// bytes are kept. A program file that changes while a run waits for an answer: touched with
// the same bytes, edited below the furthest line read, and edited above it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "case_file.h"
#include "child_process.h"
#include "scratch_folder.h"
#include "test_paths.h"

namespace pilot::transcript {
namespace {

constexpr auto RUN_TIMEOUT = std::chrono::seconds(60);
constexpr size_t BLOCK = size_t{1} << 16;

struct stream_outcome {
  std::string out;
  int status = -1;  // the exit status; -1 when a signal ended the process
};

// How the program reaches the interpreter.
enum class program_via { file, pipe, fifo };

struct program_run {
  std::vector<std::string> args;  // "{prog}" stands for the program's path
  std::string program;
  std::string input;
  rlim_t address_space = 0;  // RLIMIT_AS in bytes when not 0
};

// Writes all of `bytes` to `fd` and closes it; a reader that went away ends the writing.
void write_all_and_close(int fd, std::string bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
}

// Runs pilot on `run.program` given as a file, through a pipe (/dev/fd/3) or through a FIFO.
stream_outcome run_pilot(const scratch_folder& dir, const program_run& run, program_via via) {
  std::string error;
  std::string program_path;
  run_request request;
  std::thread writer;
  if (via == program_via::file) {
    program_path = dir.path + "/program.pil";
    EXPECT_TRUE(write_file(program_path, run.program, &error)) << error;
  } else if (via == program_via::pipe) {
    int pipe_fds[2] = {-1, -1};
    EXPECT_EQ(pipe2(pipe_fds, O_CLOEXEC), 0);
    program_path = "/dev/fd/" + std::to_string(PASSED_FD);
    request.passed_fd = pipe_fds[0];
    writer = std::thread(write_all_and_close, pipe_fds[1], run.program);
  } else {
    program_path = dir.path + "/program.fifo";
    unlink(program_path.c_str());
    EXPECT_EQ(mkfifo(program_path.c_str(), 0600), 0);
    writer = std::thread([path = program_path, bytes = run.program] {
      int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);  // waits for the reader
      if (fd >= 0) write_all_and_close(fd, bytes);
    });
  }
  request.binary = pilot_binary();
  request.argv = {"pilot"};
  for (const std::string& arg : run.args) {
    request.argv.push_back(arg == "{prog}" ? program_path : arg);
  }
  request.input = run.input;
  request.address_space_limit = run.address_space;
  request.timeout = RUN_TIMEOUT;
  run_result result = run_child(request);
  if (writer.joinable()) writer.join();  // every run here opens its FIFO
  EXPECT_EQ("", run_trouble(request, result));
  stream_outcome outcome;
  outcome.status = result.exit_status();
  outcome.out = std::move(result.out);
  return outcome;
}

struct ProgramStreamTest : ::testing::Test {
  scratch_folder dir;
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);  // a run that ends early closes the pipe under the writer
    ASSERT_NE(dir.path, "") << dir.problem;
  }
};

// Every transcript case whose program is given runs through a pipe as it runs from its file:
// jumps, returns, searches, line numbers, the trace and the dumps alike.
TEST_F(ProgramStreamTest, EveryTranscriptCaseThroughAPipe) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(cases_directory())) {
    if (entry.path().extension() == ".t") files.push_back(entry.path());
  }
  ASSERT_FALSE(files.empty());
  int compared = 0;
  for (const std::filesystem::path& file : files) {
    case_file parsed = parse_case_file(file_bytes(file.string()), file.string());
    ASSERT_TRUE(parsed.ok) << file << ":" << parsed.error_line << ": " << parsed.error;
    for (const test_case& c : parsed.cases) {
      // A missing program, a closed standard input or output that names the program's path
      // say nothing about how the program is read.
      // Nor do the files beside it, nor another tool's run.
      if (c.program_missing || c.stdin_closed || c.argv0 != "pilot" || c.tool != "pilot" ||
          !c.files.empty()) {
        continue;
      }
      program_run run;
      run.program = c.program;
      run.input = c.input;
      bool names_path = false;
      for (const text_template& arg : c.args) {
        std::string word;
        for (const text_piece& piece : arg) {
          if (piece.kind == piece_kind::program_path) word += "{prog}";
          if (piece.kind == piece_kind::directory_path) names_path = true;
          if (piece.kind == piece_kind::literal) word += piece.bytes;
        }
        run.args.push_back(word);
      }
      for (const text_piece& piece : c.output)
        names_path = names_path || piece.kind != piece_kind::literal;
      if (names_path || run.args.empty() || run.args.back() != "{prog}") continue;
      SCOPED_TRACE(c.file + ":" + std::to_string(c.line) + " " + c.name);
      stream_outcome from_file = run_pilot(dir, run, program_via::file);
      stream_outcome from_pipe = run_pilot(dir, run, program_via::pipe);
      EXPECT_EQ(from_pipe.out, from_file.out);
      EXPECT_EQ(from_pipe.status, from_file.status);
      compared++;
    }
  }
  EXPECT_GT(compared, 150);  // the cases were found and run
}

// A program of several MiB that jumps from its end back to its start, and a three-line loop
// across a block boundary: through a pipe and a FIFO as from the file.
TEST_F(ProgramStreamTest, LargeProgramsJumpBackThroughAPipeAndAFifo) {
  std::string remarks;
  while (remarks.size() < (size_t{5} << 20)) remarks += "R: a remark to make the lesson long\n";
  program_run back_to_start;
  back_to_start.args = {"{prog}"};
  back_to_start.program =
      "*TOP\nC: #N = #N + 1\nT(#N = 3):passes #N\nE(#N = 3):\n" + remarks + "J: *TOP\n";

  program_run across_boundary;
  across_boundary.args = {"{prog}"};
  std::string padding;
  while (padding.size() + 40 < BLOCK - 8) padding += "R: padding up to the block boundary\n";
  padding += std::string(BLOCK - 8 - padding.size() - 1, 'R') + "\n";
  across_boundary.program = padding + "*LOOP\nC: #P = #P + 1\nJ(#P < 4000): *LOOP\nT:passes #P\n";
  ASSERT_LT(padding.size(), BLOCK);
  ASSERT_GT(padding.size() + 20, BLOCK);

  struct expectation {
    const char* what;
    const program_run& run;
    const char* out;
  };
  const expectation cases[] = {
      {"several MiB, back to the start", back_to_start, "passes 3\n"},
      {"a loop across a block boundary", across_boundary, "passes 4000\n"},
  };
  for (const expectation& c : cases) {
    SCOPED_TRACE(c.what);
    for (program_via via : {program_via::file, program_via::pipe, program_via::fifo}) {
      SCOPED_TRACE(via == program_via::file ? "file" : via == program_via::pipe ? "pipe" : "fifo");
      stream_outcome outcome = run_pilot(dir, c.run, via);
      EXPECT_EQ(outcome.out, c.out);
      EXPECT_EQ(outcome.status, 0);
    }
  }
}

// Keeping every byte of a pipe needs memory: running out of it is fatal error 9.
TEST_F(ProgramStreamTest, PipeProgramLargerThanMemory) {
  constexpr rlim_t LIMIT = rlim_t{48} << 20;
  program_run probe;
  probe.args = {"{prog}"};
  probe.program = "T:ok\n";
  probe.address_space = LIMIT;
  stream_outcome started = run_pilot(dir, probe, program_via::pipe);
  if (started.out != "ok\n" || started.status != 0) {
    GTEST_SKIP() << "pilot cannot start with its address space limited to " << (LIMIT >> 20)
                 << " MB";
  }
  program_run huge;
  huge.args = {"{prog}"};
  std::string line = "R: a remark that only takes room\n";
  huge.program.reserve(size_t{96} << 20);
  while (huge.program.size() < (size_t{96} << 20)) huge.program += line;
  huge.program += "T:not reached\n";
  huge.address_space = LIMIT;
  stream_outcome outcome = run_pilot(dir, huge, program_via::pipe);
  EXPECT_EQ(outcome.out, "** FATAL Error: Out of memory!\n");
  EXPECT_EQ(outcome.status, 1);
}

// A lesson changed while the run waits for an answer. The run asks twice; between the two
// answers the test changes the file (or only its time stamps), and the next jump looks at it.
TEST_F(ProgramStreamTest, ProgramChangedBetweenTwoAnswers) {
  // Line 1 is long, behind a byte-order mark: counted from the top again after a change, it
  // must still be one line, or the label behind it would be met again as a duplicate.
  const std::string first_line = "\xEF\xBB\xBF" + std::string(254, 'R') + "\n";
  const std::string lesson = first_line +
                             "*TOP\n"
                             "C: #N = #N + 1\n"
                             "T:pass #N\n"
                             "A: $X\n"
                             "J(#N < 2): *TOP\n"
                             "T:old tail\n"
                             "X\n";
  struct stream_case {
    const char* what;
    std::string replacement;  // empty: the same bytes, only touched
    std::string expected;
  };
  const stream_case cases[] = {
      {"touched, the same bytes", "",
       "pass 1\n> pass 2\n> old tail\n"
       "** Error: Unknown statement on line 8\n"},
      {"saved without a change", lesson,
       "pass 1\n> pass 2\n> old tail\n"
       "** Error: Unknown statement on line 8\n"},
      {"edited below the furthest line read",
       first_line +
           "*TOP\nC: #N = #N + 1\nT:pass #N\nA: $X\nJ(#N < 2): *TOP\nT:a new tail\nR:\nX\n",
       "pass 1\n> pass 2\n> a new tail\n** Error: Unknown statement on line 9\n"},
      {"edited above it",
       first_line + "*TOP\nC: #N = #N + 1\nT:PASS #N\nA: $X\nJ(#N < 2): *TOP\nT:old tail\nX\n",
       "pass 1\n> PASS 2\n> old tail\n** Error: Unknown statement on line 8\n"},
      {"a line put in above it",
       first_line + "*TOP\nR: new\nC: #N = #N + 1\nT:pass #N\nA: $X\nJ(#N < 2): *TOP\nX\n",
       "pass 1\n> pass 2\n> ** Error: Unknown statement on line 8\n"},
  };
  for (const stream_case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir.path + "/lesson.pil";
    std::string error;
    ASSERT_TRUE(write_file(path, lesson, &error)) << error;
    child_process child;
    child_guard guard{&child};
    captured_output captured;
    auto deadline = run_clock::now() + RUN_TIMEOUT;
    spawn_request request;
    request.binary = pilot_binary();
    request.argv = {"pilot", path};
    ASSERT_TRUE(spawn_child(request, &child, &error)) << error;
    ASSERT_EQ(pump_child(&child, "", false, 9, deadline, &captured, &error),
              pump_result::target_reached)
        << error << captured.out;
    ASSERT_EQ(captured.out, "pass 1\n> ");
    // Time stamps are kept in clock ticks: let one pass, so that even a save of the same
    // bytes shows as a change.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (c.replacement.empty()) {
      ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), nullptr, 0), 0);
    } else {
      ASSERT_TRUE(write_file(path, c.replacement, &error)) << error;
    }
    ASSERT_EQ(
        pump_child(&child, "first\n", false, captured.out.size() + 9, deadline, &captured, &error),
        pump_result::target_reached)
        << error << captured.out;
    ASSERT_EQ(finish_child(&child, "second\n", deadline, &captured, &error),
              pump_result::streams_closed)
        << error;
    EXPECT_EQ(captured.out, c.expected);
    EXPECT_TRUE(WIFEXITED(child.wait_status) && WEXITSTATUS(child.wait_status) == 0)
        << describe_wait_status(child.wait_status);
  }
}

}  // namespace
}  // namespace pilot::transcript
