// tests/case_run.cpp: one case run with the built tools, every difference described.
#include "case_run.h"

#include "byte_text.h"
#include "child_process.h"
#include "scratch_folder.h"
#include "test_paths.h"

namespace pilot::transcript {
namespace {

constexpr const char* CHECKER_NAME = "pilot-check";

// Any name other than the two compared here falls through to the pilot binary, so an unknown tool
// is not reported as an error.
std::string tool_binary(const std::string& tool) {
  if (tool == "pilot-check") return check_binary();
  if (tool == "pilot-test") return tester_binary();
  return pilot_binary();
}

// Escaped and quoted, so that an empty argument still shows as '' in a report.
std::string show_arg(std::string_view arg) { return "'" + escape_bytes(arg) + "'"; }

// The binary comes first and argv follows in full, argv[0] included, because a case may give an
// argv[0] that differs from the binary's path.
std::string command_line(const spawn_request& request) {
  std::string out = request.binary + " (argv:";
  for (const std::string& arg : request.argv) out += " " + show_arg(arg);
  out += ")";
  return out;
}

// Returns "" when the status matches, otherwise one line ending in a newline, so callers can
// append further differences. With tool "pilot", expected 0 and status 2 it gives "pilot's exit
// status: expected 0, got 2".
std::string status_problem(const std::string& tool, const run_result& run, int expected) {
  // A run that did not exit has no exit status to compare, so this must come before exit_status()
  // is read.
  if (!run.exited()) {
    return tool + " was " + run.status_text() + ", expected exit status " +
           std::to_string(expected) + "\n";
  }
  int got = run.exit_status();
  if (got == expected) return "";
  return tool + "'s exit status: expected " + std::to_string(expected) + ", got " +
         std::to_string(got) + "\n";
}

// Runs the request; "" or why the run could not be held to its expectations at all.
std::string run_to_end(const run_request& request, run_result* run) {
  *run = run_child(request);
  std::string trouble = run_trouble(request, *run);
  if (trouble.empty()) return "";
  return trouble + "\n  command: " + command_line(request) + "\n  stdout so far:\n" +
         show_block(run->out, run->out.size());
}

// The case's own tool: its standard output, its exit status and, when the case gives it, its
// standard error.
std::string run_tool_of_case(const test_case& c, const placeholder_values& values) {
  run_request request;
  request.binary = tool_binary(c.tool);
  // argv[0] is the case's own text, taken as it stands; only the arguments after it have their
  // placeholders expanded.
  request.argv.push_back(c.argv0);
  for (const text_template& arg : c.args) request.argv.push_back(expand(arg, values));
  request.working_directory = values.directory_path;
  request.stdin_closed = c.stdin_closed;
  request.input = c.input;
  run_result run;
  // On trouble the output is not compared: the report already holds what was printed so far.
  if (std::string trouble = run_to_end(request, &run); !trouble.empty()) return trouble;

  std::string problems = status_problem(c.tool, run, c.status);
  std::string expected_out = expand(c.output, values);
  if (run.out != expected_out) problems += describe_mismatch("stdout", expected_out, run.out);
  if (c.check_stderr) {
    std::string expected_err = expand(c.expected_stderr, values);
    if (run.err != expected_err) problems += describe_mismatch("stderr", expected_err, run.err);
  }
  if (problems.empty()) return "";
  // Shown only once something else has differed; stderr alone never fails a case that does not
  // give it.
  if (!c.check_stderr && !run.err.empty()) {
    problems += "  stderr (not compared):\n" + show_block(run.err, 0);
  }
  return problems + "\n  command: " + command_line(request) + "\n";
}

// pilot-check OPTIONS {prog}: its standard output and exit status.
std::string run_checker(const check_verdict& check, const placeholder_values& values) {
  run_request request;
  request.binary = check_binary();
  request.argv.push_back(CHECKER_NAME);
  for (const text_template& option : check.options) request.argv.push_back(expand(option, values));
  // The program goes last, after the options, as a full path.
  request.argv.push_back(values.program_path);
  request.working_directory = values.directory_path;
  run_result run;
  if (std::string trouble = run_to_end(request, &run); !trouble.empty()) return trouble;

  // Unlike the case's tool, the checker's stderr is never compared, only shown beside another
  // difference.
  std::string problems = status_problem(CHECKER_NAME, run, check.status);
  std::string expected = expand(check.output, values);
  if (run.out != expected) {
    problems += describe_mismatch(std::string(CHECKER_NAME) + "'s stdout", expected, run.out);
  }
  if (problems.empty()) return "";
  if (!run.err.empty()) problems += "  stderr (not compared):\n" + show_block(run.err, 0);
  return "the checker's verdict (line " + std::to_string(check.line) + "): " + problems +
         "\n  command: " + command_line(request) + "\n";
}

}  // namespace

std::string run_case(const test_case& c) {
  scratch_folder folder;
  if (folder.path.empty()) return folder.problem;
  placeholder_values values;
  values.directory_path = folder.path;
  // {prog} expands to this path even when the program is missing; the write below is then skipped.
  values.program_path =
      folder.path + "/" + (c.program_missing ? MISSING_PROGRAM_FILE_NAME : PROGRAM_FILE_NAME);
  std::string error;
  if (!c.program_missing && !write_file(values.program_path, c.program, &error)) return error;
  for (const named_file& file : c.files) {
    if (!write_file(folder.path + "/" + file.name, file.bytes, &error)) return error;
  }
  std::string problems = run_tool_of_case(c, values);
  // The checker runs even if the tool's run had differences, so one report can hold both. It runs
  // second in the same folder, and so sees the files as the tool left them.
  if (c.check) problems += run_checker(*c.check, values);
  return problems;
}

}  // namespace pilot::transcript
