// Running pilot and pilot-check as child processes (tests/child_process.h).
#include "run_tool.h"

#include "child_process.h"

namespace pilot::check_test {

tool_run run_tool(const std::string& binary, const std::vector<std::string>& argv,
                  const std::string& directory, const std::string& input) {
  // The status stays -1 unless the command exited by itself. run_trouble speaks first, since a
  // command killed at its timeout has not exited either and "did not finish within" says more than
  // a signal number. Any other death by signal gets its text from status_text.
  transcript::RunRequest request;
  request.binary = binary;
  request.argv = argv;
  request.working_directory = directory;
  request.input = input;
  transcript::RunResult run = transcript::run_child(request);
  tool_run result;
  result.out = run.out;
  result.err = run.err;
  result.problem = transcript::run_trouble(request, run);
  if (result.problem.empty() && !run.exited()) result.problem = run.status_text();
  if (result.problem.empty()) result.status = run.exit_status();
  return result;
}

bool runs_for_ever(const std::string& pilot, const std::string& directory,
                   const std::string& lesson, size_t bytes, std::string& problem) {
  transcript::SpawnRequest request;
  request.binary = pilot;
  request.argv = {"pilot", lesson};
  request.working_directory = directory;
  transcript::Child child;
  transcript::ChildGuard guard{&child};
  if (!transcript::spawn_child(request, &child, &problem)) return false;
  transcript::Captured captured;
  // The empty input is closed at once, so a lesson that asks for an answer meets end of input
  // instead of waiting. Just standard output counts towards the target.
  auto pumped = transcript::pump_child(&child, "", true, bytes,
                                       transcript::Clock::now() + transcript::kDefaultRunTimeout,
                                       &captured, &problem);
  switch (pumped) {
    case transcript::PumpResult::target_reached: return true;
    case transcript::PumpResult::streams_closed:
      problem = "pilot ended the lesson after " + std::to_string(captured.out.size()) + " bytes";
      return false;
    case transcript::PumpResult::timed_out:
      problem = "pilot printed too little in time";
      return false;
    // Here pump_child has already put its own reason in problem.
    default: return false;
  }
}

}  // namespace pilot::check_test
