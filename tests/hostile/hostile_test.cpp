// Hostile runs that a case file cannot hold: inputs generated at test time because they are
// too big to keep, output that cannot be written, a program file that fails to read or
// changes while the interpreter waits for an answer, and memory running out.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "scratch_folder.h"
#include "test_paths.h"

namespace pilot::transcript {
namespace {

constexpr auto RUN_TIMEOUT = std::chrono::seconds(30);

// Runs pilot with `args` behind argv[0] to its end, its streams and limits set up as `how`
// says. A run that cannot be made or must be killed at the timeout fails the test.
run_result run_pilot(std::vector<std::string> args, run_request how = run_request()) {
  how.binary = pilot_binary();
  how.argv = {"pilot"};
  how.argv.insert(how.argv.end(), args.begin(), args.end());
  how.timeout = RUN_TIMEOUT;
  run_result run = run_child(how);
  EXPECT_EQ(run.error, "");
  EXPECT_FALSE(run.timed_out) << "pilot still ran after " << RUN_TIMEOUT.count() << " s";
  return run;
}

std::string make_program(const scratch_folder& dir, std::string_view text) {
  std::string path = dir.path + "/program.pil";
  std::string error;
  EXPECT_TRUE(write_file(path, text, &error)) << error;
  return path;
}

struct HostileTest : ::testing::Test {
  scratch_folder dir;
  void SetUp() override { ASSERT_NE(dir.path, "") << dir.problem; }
};

// Starts pilot with `argv`, writes `input` without closing standard input, and reads until
// its output is as long as `prompted`. Returns "" or what went wrong.
std::string start_and_await(child_process* child, captured_output* captured,
                            std::vector<std::string> argv, std::string_view input,
                            std::string_view prompted, run_clock::time_point deadline) {
  spawn_request request;
  request.binary = pilot_binary();
  request.argv = std::move(argv);
  std::string error;
  if (!spawn_child(request, child, &error)) return error;
  pump_result result = pump_child(child, input, false, prompted.size(), deadline, captured, &error);
  if (result != pump_result::target_reached) return "no prompt: " + error + captured->out;
  return "";
}

// Writes `input`, closes standard input, reads everything and waits for the end of the run.
std::string finish(child_process* child, captured_output* captured, std::string_view input,
                   run_clock::time_point deadline) {
  std::string error;
  if (finish_child(child, input, deadline, captured, &error) != pump_result::streams_closed) {
    return "pilot did not end: " + error;
  }
  return "";
}

// Counting a million empty lines, forward search included, and line numbers past 32,767.
TEST_F(HostileTest, MillionEmptyLines) {
  std::string program = "J: *END\n" + std::string(1000000, '\n') + "*END\nX\n";
  run_result run = run_pilot({make_program(dir, program)});
  EXPECT_EQ(run.out, "** Error: Unknown statement on line 1000003\n");
  EXPECT_EQ(run.exit_status(), 0);
}

// 100,000 labels all registered by one forward search, 100,000 variables, then a jump back
// over all of them: no label is reported twice, every variable is found.
TEST_F(HostileTest, HundredThousandVariablesAndLabels) {
  constexpr int COUNT = 100000;
  std::string program = "J: *L" + std::to_string(COUNT - 1) + "\n";
  for (int i = 0; i < COUNT; i++) {
    program +=
        "*L" + std::to_string(i) + "\nC:$V" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  }
  program += "C: #PASS = #PASS + 1\nJ(#PASS < 2): *L0\nT:$V0 $V50000 $V99999 #PASS\n";
  std::string path = make_program(dir, program);

  run_result run = run_pilot({path});
  EXPECT_EQ(run.out, "0 50000 99999 2\n");
  EXPECT_EQ(run.exit_status(), 0);

  // The trace dump lists every variable in byte order and every label once.
  run_result traced = run_pilot({"-d", path});
  EXPECT_EQ(traced.exit_status(), 0);
  std::string_view dump(traced.out);
  size_t symbols = dump.rfind("\nDump of symbol table:\n");
  size_t labels = dump.rfind("\nDump of label table:\n");
  ASSERT_NE(symbols, std::string_view::npos);
  ASSERT_NE(labels, std::string_view::npos);
  std::string_view symbol_lines = dump.substr(symbols, labels - symbols);
  std::string_view label_lines = dump.substr(labels);
  EXPECT_EQ(std::count(symbol_lines.begin(), symbol_lines.end(), '\n'), COUNT + 1 + 2);
  EXPECT_EQ(std::count(label_lines.begin(), label_lines.end(), '\n'), COUNT + 2);
  EXPECT_NE(symbol_lines.find("\t#PASS                '2'\n\t$V0                  '0'\n"
                              "\t$V1                  '1'\n\t$V10                 '10'\n"),
            std::string_view::npos);
  EXPECT_TRUE(label_lines.ends_with("*L99999              at line 200000\n"));
}

// A program of many read blocks (the program file is read 64 KiB at a time, and the last
// 16 blocks are kept): carriage return and line feed pairs cut by a block boundary, a line
// that ends exactly at one, and jumps back into blocks no longer kept, to lines at their
// boundaries among others. Those lines are labels, whose names must come out without "\r".
TEST_F(HostileTest, ProgramLargerThanItsReadBlocks) {
  constexpr size_t BLOCK = size_t{1} << 16;
  constexpr int SEGMENTS = 24;  // more blocks than are kept
  std::string program;
  std::string expected_pass;
  for (int k = 0; k < SEGMENTS; k++) {
    std::string number = std::to_string(k);
    bool cut_pair = k % 2 == 0;  // ends in "\r", and its "\n" begins the next block
    std::string segment = k % 2 == 1 ? "\n" : "";
    segment += "*B" + number + "\r\nTY:" + number + "\r\n";  // lost bytes would show
    expected_pass += number + "\n";
    std::string footer = "*E" + number + (cut_pair ? "\r" : "\r\n");
    size_t room = BLOCK - segment.size() - footer.size();
    while (room > 0) {
      size_t length = room < 200 ? room : 200;
      if (room - length < 3) length = room - 3;  // leave room for a last "R\r\n"
      if (length < 3) length = room;
      segment += std::string(length - 2, 'R') + "\r\n";
      room -= length;
    }
    segment += footer;
    ASSERT_EQ(segment.size(), BLOCK);
    program += segment;
  }
  long lines = std::count(program.begin(), program.end(), '\n');
  program += "C: #P = #P + 1\nJ(#P = 1): *B0\nJ(#P = 2): *E2\nJ(#P = 3): *E3\nX\n";
  auto from = [&](size_t k) {
    return expected_pass.substr(expected_pass.find(std::to_string(k) + "\n"));
  };
  std::string expected = expected_pass + expected_pass + from(3) + from(4) +
                         "** Error: Unknown statement on line " + std::to_string(lines + 5) + "\n";
  run_result run = run_pilot({make_program(dir, program)});
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.exit_status(), 0);
}

// Standard output on a full disk: whatever the program was doing, the run fails with one
// line on standard error and never reports success.
TEST_F(HostileTest, StandardOutputOnFullDevice) {
  struct hostile_case {
    const char* what;
    std::vector<std::string> flags;
    const char* program;
  };
  const hostile_case cases[] = {
      {"a short lesson", {}, "T:Hello\n"},
      {"an endless loop of output", {}, "*L\nT:again and again\nJ: *L\n"},
      {"a prompt before an answer", {}, "A: $X\nT:never\n"},
      {"the trace and its dumps", {"-d"}, "C: $A = 1\n*L\n"},
      {"a fatal error", {}, "C: #A = 1/0\n"},
  };
  for (const hostile_case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.flags;
    args.push_back(make_program(dir, c.program));
    run_request full;
    full.input = "answer\n";
    full.stdout_path = "/dev/full";
    run_result run = run_pilot(args, full);
    EXPECT_EQ(run.exit_status(), 1);
    EXPECT_EQ(run.err, "pilot: cannot write standard output: No space left on device\n");
  }
}

// `pilot lesson.pil | head -1`: the reader goes away, and the run ends at once, quietly: by
// SIGPIPE, or where SIGPIPE is ignored, with status 1.
TEST_F(HostileTest, ClosedPipeEndsTheRunQuietly) {
  std::string path = make_program(dir, "*L\nT:again and again\nJ: *L\n");
  for (bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE by default");
    run_request piped;
    piped.sigpipe_ignored = ignored;
    piped.capture_limit = 1;  // as `| head -c 1`: the pipe is closed after the first byte
    run_result run = run_pilot({path}, piped);
    EXPECT_EQ(run.out, "a");
    EXPECT_TRUE(run.cut);
    EXPECT_EQ(run.signal_number(), ignored ? 0 : SIGPIPE);
    EXPECT_EQ(run.exit_status(), ignored ? 1 : -1);
    EXPECT_EQ(run.err, "");
  }
}

// Waits until the process sits in a read(2) of a descriptor other than standard input, as
// /proc/<pid>/syscall shows ("0 0x<fd> ..."); false when that cannot be seen.
bool wait_until_reading_program(pid_t pid, run_clock::time_point deadline) {
  std::string path = "/proc/" + std::to_string(pid) + "/syscall";
  while (run_clock::now() < deadline) {
    std::ifstream in(path);
    if (!in) return false;
    std::string number, fd;  // "running" while it runs
    if (in >> number >> fd && number == "0" && fd != "0x0") return true;
    usleep(1000);
  }
  return false;
}

// A real read error in the middle of a run: the program file is a pseudo-terminal, and its
// other side is closed while the interpreter waits in a read of it. The run ends as at the
// end of the file, but fails, with what it printed written out.
TEST_F(HostileTest, ReadErrorOnTheProgramFile) {
  // Close-on-exec, so that the interpreter does not hold the other side open itself.
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0) << "no pseudo-terminals here";
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::string terminal = ptsname(master);
  int slave = open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(slave, 0);
  termios raw{};
  ASSERT_EQ(tcgetattr(slave, &raw), 0);
  cfmakeraw(&raw);
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &raw), 0);
  std::string_view lines = "T:first\nA:\n";
  ASSERT_EQ(write(master, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));

  child_process child;
  child_guard guard{&child};
  captured_output captured;
  auto deadline = run_clock::now() + RUN_TIMEOUT;
  std::string_view prompted = "first\n> ";
  ASSERT_EQ(start_and_await(&child, &captured, {"pilot", terminal}, "answer\n", prompted, deadline),
            "");
  // A read that is waiting when the other side goes fails; one begun later reads an end.
  bool seen = wait_until_reading_program(child.pid, deadline);
  close(master);  // the read of the program fails now
  close(slave);
  if (!seen) GTEST_SKIP() << "cannot see when pilot reads its program (/proc/<pid>/syscall)";
  ASSERT_EQ(finish(&child, &captured, "", deadline), "");
  EXPECT_EQ(captured.out, prompted);
  EXPECT_EQ(captured.err, "pilot: error reading '" + terminal + "': Input/output error\n");
  EXPECT_TRUE(WIFEXITED(child.wait_status) && WEXITSTATUS(child.wait_status) == 1)
      << describe_wait_status(child.wait_status);
}

// The program file is rewritten while the interpreter waits at A: inside a routine. The
// return to the line behind the U: then counts the lines the file has now.
TEST_F(HostileTest, ProgramChangedWhileWaitingForAnAnswer) {
  constexpr std::string_view LESSON =
      "T:start\n"
      "U: *SUB\n"
      "T:back\n"
      "E:\n"
      "*SUB\n"
      "A: $X\n"
      "T:got $X\n"
      "E:\n";
  const std::string lost = "** FATAL Error: End of File during search for label '(null)'\n";
  struct hostile_case {
    const char* what;
    std::string_view replacement;
    bool renamed;  // a new file put in its place; the open one stays as it was
    std::string expected;
    int status;
  };
  const hostile_case cases[] = {
      {"truncated to nothing", "", false, "got X\n" + lost, 1},
      {"cut to one line", "R: one\n", false, "got X\n" + lost, 1},
      {"rewritten longer", "R: 1\nR: 2\nT:new third line\n", false, "got X\nnew third line\n", 0},
      {"replaced by another file", "T:other\n", true, "got X\nback\n", 0},
  };
  for (const hostile_case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = make_program(dir, LESSON);
    child_process child;
    child_guard guard{&child};
    captured_output captured;
    auto deadline = run_clock::now() + RUN_TIMEOUT;
    std::string_view prompted = "start\n> ";
    ASSERT_EQ(start_and_await(&child, &captured, {"pilot", path}, "", prompted, deadline), "");
    std::string target = c.renamed ? path + ".new" : path;
    std::string error;
    ASSERT_TRUE(write_file(target, c.replacement, &error)) << error;
    if (c.renamed) {
      ASSERT_EQ(rename(target.c_str(), path.c_str()), 0);
    }
    ASSERT_EQ(finish(&child, &captured, "X\n", deadline), "");
    EXPECT_EQ(captured.out, std::string(prompted) + c.expected);
    EXPECT_TRUE(WIFEXITED(child.wait_status) && WEXITSTATUS(child.wait_status) == c.status)
        << describe_wait_status(child.wait_status);
  }
}

// A file cut short before the rest of it was read ends the run as its end would.
TEST_F(HostileTest, ProgramTruncatedBeforeItsEndWasRead) {
  std::string lesson = "T:start\nA: $X\n" + std::string(100000, 'R') + "\nT:never\n";
  std::string path = make_program(dir, lesson);
  child_process child;
  child_guard guard{&child};
  captured_output captured;
  auto deadline = run_clock::now() + RUN_TIMEOUT;
  ASSERT_EQ(start_and_await(&child, &captured, {"pilot", path}, "", "start\n> ", deadline), "");
  ASSERT_EQ(truncate(path.c_str(), 0), 0);
  ASSERT_EQ(finish(&child, &captured, "X\n", deadline), "");
  EXPECT_EQ(captured.out, "start\n> ");
  EXPECT_TRUE(WIFEXITED(child.wait_status) && WEXITSTATUS(child.wait_status) == 0)
      << describe_wait_status(child.wait_status);
}

// Memory runs out while variables and labels keep being created: the run ends with the
// report and fails.
TEST_F(HostileTest, OutOfMemory) {
  constexpr std::uint64_t LIMIT = std::uint64_t{48} << 20;
  // An interpreter built with AddressSanitizer reserves far more address space than this
  // before main; there the limit cannot be tried.
  run_request limited;
  limited.address_space_limit = LIMIT;
  run_result probe = run_pilot({make_program(dir, "T:ok\n")}, limited);
  if (probe.out != "ok\n" || probe.exit_status() != 0) {
    GTEST_SKIP() << "pilot cannot start with its address space limited to " << (LIMIT >> 20)
                 << " MB";
  }
  std::string program;
  for (int i = 0; i < 400000; i++) {
    program += "*L" + std::to_string(i) + "\nC:$V" + std::to_string(i) + "=x\n";
  }
  program += "T:not reached\n";
  run_result run = run_pilot({make_program(dir, program)}, limited);
  EXPECT_EQ(run.out, "** FATAL Error: Out of memory!\n");
  EXPECT_EQ(run.exit_status(), 1);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace pilot::transcript
