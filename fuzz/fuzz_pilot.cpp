// fuzz/fuzz_pilot.cpp: a libFuzzer target that runs the whole interpreter on a program file
// and a standard input cut from one fuzz input.
//
// Layout of an input: an optional first line "~~trace~~" turns the trace on; the program is
// everything up to the first line "~~stdin~~", standard input everything behind it. Without
// that line the whole input is the program and standard input is empty.
//
// Each input runs three times, and every run must print the bytes of the first and end with its
// status:
//   1. as the pilot command runs it: the program read from a file, the answers from a file
//      descriptor, the output written to one; jumps and returns go straight to the offsets
//      remembered for their lines;
//   2. with the program looking changed from the start, so every jump and return counts lines
//      from the top or reads on instead; and with every read of the answers and every write of
//      the output cut to a few bytes, as a pipe or a terminal may cut them, so those buffers
//      are refilled and flushed anywhere;
//   3. with the program looking touched at every look (its time stamps moved, its bytes the
//      same), so every jump and return first checks the bytes read against the file and forgets
//      what was read behind them.
// When the second run differs from the first, each of its two changes is tried alone to tell
// which one did.
// Besides what the sanitizers catch, a run must end with status 1 exactly when it made a fatal
// report, and leave no file descriptor open behind it.
//
// Programs may loop for ever by design: the line budget ends a run as at the end of the file
// after LINES_PER_RUN lines, and that is not a finding.
//
// The checker (src/check/) reads each program too, with every rule on, from memory and from
// the program file: both readings must give the same findings, in order of their places, each
// at a place the program has, and both printers must take them.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_source.h"
#include "base/output.h"
#include "check/checker.h"
#include "check/print.h"
#include "finding.h"
#include "io/answer_source.h"
#include "run/driver.h"
#include "state/run_state.h"
#include "sys/fd_output.h"
#include "sys/file_source.h"

namespace pilot::fuzz {
namespace {

using namespace pilot::check;  // the checker is run on every program too

constexpr int64_t LINES_PER_RUN = 1000;
constexpr std::string_view TRACE_LINE = "~~trace~~\n";
constexpr std::string_view STDIN_LINE = "~~stdin~~\n";

// Memory files: the program, standard input, and the output of each run.
int program_fd = -1;
int input_fd = -1;
int output_fd[2] = {-1, -1};
char program_path[64];

void fill_memory_file(int fd, std::string_view bytes) {
  check(ftruncate(fd, 0) == 0, "cannot truncate a memory file");
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    check(n > 0, "cannot write a memory file");
    done += static_cast<size_t>(n);
  }
}

std::string read_memory_file(int fd) {
  std::string bytes;
  char chunk[1 << 14];
  for (off_t at = 0;;) {
    ssize_t n = pread(fd, chunk, sizeof chunk, at);
    check(n >= 0, "cannot read a memory file");
    if (n == 0) return bytes;
    bytes.append(chunk, static_cast<size_t>(n));
    at += n;
  }
}

int lowest_free_fd() {
  int fd = dup(STDIN_FILENO);
  close(fd);
  return fd;
}

// The first line that is exactly `mark`, or npos.
size_t find_line(std::string_view text, std::string_view mark) {
  for (size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, at + 1)) {
    if (at == 0 || text[at - 1] == '\n') return at;
  }
  return std::string_view::npos;
}

// A program file that never trusts the places remembered in it, as after an edit.
class changed_file : public file_source {
 public:
  bool is_unchanged() override { return false; }
  bool adopt_current_state() override { return false; }
};

// A program file that looks touched whenever it is looked at: the reader compares the bytes
// it has read with the file's every time, and goes on from them.
class touched_file : public file_source {
 public:
  bool is_unchanged() override { return false; }
  bool adopt_current_state() override { return true; }
};

enum class program_look { as_opened, changed, touched };

// How a run differs from the pilot command's.
struct variation {
  program_look look;  // what the program file seems to do once opened
  size_t io_chunk;    // 0, or the most bytes one read or write moves
};

int run_once(bool trace_on, variation how, int out_fd) {
  check(ftruncate(out_fd, 0) == 0 && lseek(out_fd, 0, SEEK_SET) == 0, "cannot reset the output");
  check(lseek(input_fd, 0, SEEK_SET) == 0, "cannot rewind standard input");
  int status;
  {
    fd_output out(out_fd);
    out.max_write_bytes = how.io_chunk;
    fd_answers answers(input_fd);
    answers.max_read_bytes = how.io_chunk;
    run_state run(out, answers);
    run.trace = trace_on;
    run.line_budget = LINES_PER_RUN;
    changed_file changed;
    touched_file touched;
    file_source plain;
    file_source& program = how.look == program_look::changed   ? changed
                           : how.look == program_look::touched ? touched
                                                               : plain;
    check(program.open(program_path), "cannot open the program file");
    status = run_program(run, program);
    bool fatal = run.fatal_code >= 0;
    check(fatal == (run.stop == run_stop::failed), "a fatal report did not stop the run as failed");
    check(status == (fatal ? RUN_FAILED : RUN_OK), "a run's status does not match its reports");
  }
  return status;
}

bool same_findings(const std::vector<finding>& a, const std::vector<finding>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (a[i].line != b[i].line || a[i].column != b[i].column || a[i].rule != b[i].rule ||
        a[i].message != b[i].message || a[i].source != b[i].source) {
      return false;
    }
  }
  return true;
}

// The checker on the program: no crash, no hang, the same findings whichever way it is read.
void check_program(std::string_view program) {
  check_options all;
  for (int i = 0; i < RULE_COUNT; i++) all.rules.set(static_cast<rule_id>(i), true);
  check_result in_memory = check_lesson("program.pil", program, all);
  file_source file;
  check(file.open(program_path), "the checker cannot open the program file");
  check_result from_file = check_source("program.pil", file, all);
  check(in_memory.problem == from_file.problem &&
            same_findings(in_memory.findings, from_file.findings),
        "the checker reads the program file otherwise than the same bytes in memory");
  line_no lines = 1 + static_cast<line_no>(std::count(program.begin(), program.end(), '\n'));
  const finding* previous = nullptr;
  for (const finding& f : in_memory.findings) {
    check(f.line >= 1 && f.line <= lines && f.column >= 1 && f.end_column >= f.column,
          "a finding at a place the program does not have");
    check(f.level == rule_of(f.rule).level, "a finding whose severity is not its rule's");
    check(previous == nullptr || previous->line < f.line ||
              (previous->line == f.line && previous->column <= f.column),
          "findings out of order");
    previous = &f;
  }
  std::string printed;
  print_text(in_memory.findings, true, printed);
  bool first = true;
  print_json_open(printed);
  print_json(in_memory.findings, first, printed);
  print_json_close(first, printed);
}

// Prints both outputs around their first difference.
void show_difference(const std::string& a, const std::string& b) {
  constexpr size_t CONTEXT = 200;
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) at++;
  size_t from = at > CONTEXT ? at - CONTEXT : 0;
  auto shown = [&](const std::string& s) {
    return s.size() > from ? s.substr(from, at + CONTEXT - from) : std::string();
  };
  std::fprintf(stderr,
               "outputs: %zu bytes in the first run, %zu in the second, first difference "
               "at byte %zu\n--- first:\n%s\n--- second:\n%s\n---\n",
               a.size(), b.size(), at, shown(a).c_str(), shown(b).c_str());
}

}  // namespace

int initialize() {
  program_fd = memfd_create("program", 0);
  input_fd = memfd_create("stdin", 0);
  output_fd[0] = memfd_create("output", 0);
  output_fd[1] = memfd_create("output-again", 0);
  check(program_fd >= 0 && input_fd >= 0 && output_fd[0] >= 0 && output_fd[1] >= 0,
        "cannot create memory files");
  std::snprintf(program_path, sizeof program_path, "/proc/self/fd/%d", program_fd);
  return 0;
}

int test_one_input(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  bool trace_on = rest.substr(0, TRACE_LINE.size()) == TRACE_LINE;
  if (trace_on) rest.remove_prefix(TRACE_LINE.size());
  size_t cut = find_line(rest, STDIN_LINE);
  std::string_view program = rest.substr(0, cut);
  std::string_view input;
  if (cut != std::string_view::npos) input = rest.substr(cut + STDIN_LINE.size());
  fill_memory_file(program_fd, program);
  fill_memory_file(input_fd, input);
  check_program(program);

  // The chunk size comes from the input, so a finding reproduces; small ones cost a system
  // call every few bytes, so they are the rarer.
  constexpr size_t chunks[] = {1, 2, 3, 7, 16, 61, 254, 255, 256, 1000, 4095};
  variation second{program_look::changed, chunks[size % (sizeof chunks / sizeof *chunks)]};
  int free_before = lowest_free_fd();
  int status = run_once(trace_on, variation{program_look::as_opened, 0}, output_fd[0]);
  check(lowest_free_fd() == free_before, "a run left a file descriptor open");
  int second_status = run_once(trace_on, second, output_fd[1]);
  check(lowest_free_fd() == free_before, "a run left a file descriptor open");
  std::string first_output = read_memory_file(output_fd[0]);
  std::string second_output = read_memory_file(output_fd[1]);
  if (second_status != status || first_output != second_output) {
    std::fprintf(stderr, "status %d as it is, %d changed with reads and writes of %zu bytes\n",
                 status, second_status, second.io_chunk);
    show_difference(first_output, second_output);
    const variation alone[] = {{program_look::changed, 0},
                               {program_look::as_opened, second.io_chunk}};
    for (const variation& how : alone) {
      int alone_status = run_once(trace_on, how, output_fd[1]);
      bool same = alone_status == status && read_memory_file(output_fd[1]) == first_output;
      const char* change =
          how.look == program_look::changed ? "changed file alone" : "short reads and writes alone";
      std::fprintf(stderr, "%s: %s\n", change, same ? "same" : "differs");
    }
    report_finding("the second run differs from the first");
  }
  int third_status = run_once(trace_on, variation{program_look::touched, 0}, output_fd[1]);
  check(lowest_free_fd() == free_before, "a run left a file descriptor open");
  std::string third_output = read_memory_file(output_fd[1]);
  if (third_status != status || third_output != first_output) {
    std::fprintf(stderr, "status %d as it is, %d with the file touched at every look\n", status,
                 third_status);
    show_difference(first_output, third_output);
    report_finding("the run with the file touched differs from the first");
  }
  if (std::getenv("FUZZ_PILOT_SHOW") != nullptr) {  // to see what an input does
    std::fprintf(stderr, "--- output (%zu bytes, status %d):\n%s--- end\n", first_output.size(),
                 status, first_output.c_str());
  }
  return 0;
}

}  // namespace pilot::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) { return pilot::fuzz::initialize(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return pilot::fuzz::test_one_input(data, size);
}
