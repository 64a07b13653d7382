// Drives pilot through pipes one answer at a time: each answer is written
// only after its prompt has arrived, so this fails if pilot holds back a
// prompt (e.g. unflushed output) while it waits for input.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <limits>
#include <string>
#include <string_view>

#include "byte_text.h"
#include "child_process.h"
#include "scratch_folder.h"
#include "test_paths.h"

namespace pilot::transcript {
namespace {

constexpr auto STEP_TIMEOUT = std::chrono::seconds(10);

constexpr std::string_view DIALOGUE_PROGRAM =
    "T:Name?\n"
    "A: $N\n"
    "T:Hi $N\n"
    "A:\n"
    "T:Bye\n";

// Writes `answer`, then reads until stdout has grown by exactly the size of
// `expected` (or to EOF when `to_end`). Returns "" or a description of what
// went wrong.
std::string exchange_once(child_process* child, captured_output* captured, std::string_view answer,
                          std::string_view expected, bool to_end, std::string_view step) {
  std::size_t start = captured->out.size();
  std::size_t target = to_end ? std::numeric_limits<std::size_t>::max() : start + expected.size();
  std::string error;
  pump_result result =
      pump_child(child, answer, to_end, target, run_clock::now() + STEP_TIMEOUT, captured, &error);
  std::string got = captured->out.substr(start);
  std::string where = std::string(step) + ": ";
  switch (result) {
    case pump_result::timed_out:
      return where + "expected output did not arrive within " +
             std::to_string(STEP_TIMEOUT.count()) + " s\n" +
             describe_mismatch("stdout", expected, got);
    case pump_result::io_error: return where + error;
    case pump_result::target_reached:
    case pump_result::streams_closed: break;
  }
  if (got != expected) return where + describe_mismatch("stdout", expected, got);
  return "";
}

std::string exchange(child_process* child, captured_output* captured, std::string_view answer,
                     std::string_view expected, bool to_end, std::string_view step) {
  std::string problem = exchange_once(child, captured, answer, expected, to_end, step);
  if (!problem.empty() && !captured->err.empty()) {
    problem += "  stderr:\n" + show_block(captured->err, 0);
  }
  return problem;
}

TEST(PipeDialogue, EachAnswerFollowsItsPrompt) {
  scratch_folder dir;
  ASSERT_NE(dir.path, "") << dir.problem;
  std::string error;
  std::string program = dir.path + "/dialogue.pil";
  ASSERT_TRUE(write_file(program, DIALOGUE_PROGRAM, &error)) << error;

  spawn_request request;
  request.binary = pilot_binary();
  request.argv = {"pilot", program};
  request.working_directory = dir.path;
  child_process child;
  child_guard guard{&child};
  ASSERT_TRUE(spawn_child(request, &child, &error)) << error;

  captured_output captured;
  std::string problem = exchange(&child, &captured, "", "Name?\n> ", false, "first prompt");
  ASSERT_TRUE(problem.empty()) << problem;
  problem = exchange(&child, &captured, "Ann\n", "Hi Ann\n> ", false, "after answering 'Ann'");
  ASSERT_TRUE(problem.empty()) << problem;
  problem = exchange(&child, &captured, "x\n", "Bye\n", true, "after answering 'x'");
  ASSERT_TRUE(problem.empty()) << problem;

  ASSERT_TRUE(wait_child(&child, run_clock::now() + STEP_TIMEOUT)) << "pilot did not exit";
  EXPECT_TRUE(WIFEXITED(child.wait_status) && WEXITSTATUS(child.wait_status) == 0)
      << "pilot ended with " << describe_wait_status(child.wait_status);
}

}  // namespace
}  // namespace pilot::transcript
