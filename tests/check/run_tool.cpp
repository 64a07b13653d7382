// Running pilot and pilot-check as child processes (tests/child_process.h).
#include "run_tool.h"

#include <sys/wait.h>

#include <chrono>

#include "child_process.h"

namespace check_test {

namespace {

constexpr auto RUN_TIMEOUT = std::chrono::seconds(20);

}  // namespace

tool_run run_tool(const std::string& binary, const std::vector<std::string>& argv,
                  const std::string& directory, const std::string& input) {
  tool_run result;
  transcript::SpawnRequest request;
  request.binary = binary;
  request.argv = argv;
  request.working_directory = directory;
  transcript::Child child;
  transcript::ChildGuard guard{&child};
  std::string error;
  if (!transcript::spawn_child(request, &child, &error)) {
    result.problem = error;
    return result;
  }
  transcript::Captured captured;
  auto pumped = transcript::finish_child(&child, input, transcript::Clock::now() + RUN_TIMEOUT,
                                         &captured, &error);
  result.out = captured.out;
  result.err = captured.err;
  if (pumped != transcript::PumpResult::streams_closed) {
    result.problem = pumped == transcript::PumpResult::timed_out ? "did not end in time" : error;
    return result;
  }
  if (WIFEXITED(child.wait_status)) {
    result.status = WEXITSTATUS(child.wait_status);
  } else {
    result.problem = transcript::describe_wait_status(child.wait_status);
  }
  return result;
}

bool runs_for_ever(const std::string& pilot, const std::string& directory, const std::string& lesson,
                   size_t bytes, std::string& problem) {
  transcript::SpawnRequest request;
  request.binary = pilot;
  request.argv = {"pilot", lesson};
  request.working_directory = directory;
  transcript::Child child;
  transcript::ChildGuard guard{&child};
  if (!transcript::spawn_child(request, &child, &problem)) return false;
  transcript::Captured captured;
  auto pumped = transcript::pump_child(&child, "", true, bytes, transcript::Clock::now() + RUN_TIMEOUT,
                                       &captured, &problem);
  switch (pumped) {
    case transcript::PumpResult::target_reached: return true;
    case transcript::PumpResult::streams_closed:
      problem = "pilot ended the lesson after " + std::to_string(captured.out.size()) + " bytes";
      return false;
    case transcript::PumpResult::timed_out: problem = "pilot printed too little in time"; return false;
    default: return false;
  }
}

}  // namespace check_test
