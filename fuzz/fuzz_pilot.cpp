// fuzz/fuzz_pilot.cpp: a libFuzzer target that runs the whole interpreter on a program file
// and a standard input cut from one fuzz input.
//
// Layout of an input: an optional first line "~~trace~~" turns the trace on; the program is
// everything up to the first line "~~stdin~~", standard input everything behind it. Without
// that line the whole input is the program and standard input is empty.
//
// Each input runs twice, and both runs must print the same bytes and end with the same status:
//   1. as it is, so jumps and returns go straight to the offsets remembered for their lines;
//   2. with the program file looking changed from its second fstat on (another modification
//      time), so every jump and return counts lines from the top or reads on instead; and
//      with every read of standard input and every write of output cut to a few bytes, as a
//      pipe or a terminal may cut them, so those buffers are refilled and flushed anywhere.
//      (The program is a regular file, whose reads are never cut short before its end.)
// When the two runs differ, each change of the second is tried alone to tell which one did.
// Besides what the sanitizers catch, a run must end through end_process, with status 1 when
// it made a fatal report and 0 otherwise, and leave no file descriptor open behind it.
//
// Programs may loop for ever by design: line_budget ends a run as at the end of the file after
// LINES_PER_RUN lines, and that is not a finding.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/driver.h"
#include "core/state.h"

namespace {

constexpr int64_t LINES_PER_RUN = 1000;
constexpr std::string_view TRACE_LINE = "~~trace~~\n";
constexpr std::string_view STDIN_LINE = "~~stdin~~\n";
constexpr size_t KEPT_OUTPUT_BYTES = 1 << 20;  // compared byte by byte; the rest by hash
constexpr uint64_t FNV_OFFSET = 0xcbf29ce484222325u;
constexpr uint64_t FNV_PRIME = 0x100000001b3u;

// What one run printed.
struct captured_output {
  char kept[KEPT_OUTPUT_BYTES];
  size_t bytes;
  uint64_t hash;
};

captured_output outputs[2];
captured_output* capture = nullptr;  // set while the interpreter runs

int program_fd = -1;  // memory files holding the program and standard input
int input_fd = -1;
char program_path[64];
dev_t program_dev;
ino_t program_ino;
bool pretend_changed = false;    // the second run's view of the program file
bool program_looked_at = false;  // its first fstat in this run has been answered truly
size_t io_chunk = 0;  // when not 0, reads of standard input and writes move at most this much

std::jmp_buf run_ended;
int run_status = 0;
bool fatal_reported = false;  // the run called fatal_error

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "fuzz_pilot: %s\n", what);
  std::abort();
}

void check(bool ok, const char* what) {
  if (!ok) finding(what);
}

void fill_memory_file(int fd, std::string_view bytes) {
  check(ftruncate(fd, 0) == 0, "cannot truncate a memory file");
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    check(n > 0, "cannot write a memory file");
    done += static_cast<size_t>(n);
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

// How the second run differs from the first.
struct variation {
  bool changed;     // the program file seems changed once opened
  size_t io_chunk;  // 0, or the most bytes one read or write moves
};

int run_once(bool trace_on, variation how, captured_output* into) {
  check(lseek(STDIN_FILENO, 0, SEEK_SET) == 0, "cannot rewind standard input");
  reset_state();
  line_budget = LINES_PER_RUN;
  pretend_changed = how.changed;
  program_looked_at = false;
  io_chunk = how.io_chunk;
  into->bytes = 0;
  into->hash = FNV_OFFSET;
  static char name[] = "pilot";
  static char flag[] = "-d";
  char* argv[4] = {name, program_path, nullptr, nullptr};
  int argc = 2;
  if (trace_on) {
    argv[1] = flag;
    argv[2] = program_path;
    argc = 3;
  }
  fatal_reported = false;
  capture = into;
  if (setjmp(run_ended) == 0) {
    run_pilot(argc, argv);
    finding("run_pilot returned although its command line was right");
  }
  capture = nullptr;
  pretend_changed = false;
  io_chunk = 0;
  int expected = fatal_reported ? RUN_FAILED : RUN_OK;
  check(run_status == expected, "a run ended with a status that does not match its reports");
  return run_status;
}

size_t kept_bytes(const captured_output& output) {
  return output.bytes < KEPT_OUTPUT_BYTES ? output.bytes : KEPT_OUTPUT_BYTES;
}

bool same_output(const captured_output& a, const captured_output& b) {
  return a.bytes == b.bytes && a.hash == b.hash && std::memcmp(a.kept, b.kept, kept_bytes(a)) == 0;
}

// Prints both outputs around their first difference.
void show_difference(const captured_output& a, const captured_output& b) {
  constexpr size_t CONTEXT = 200;
  size_t at = 0;
  while (at < kept_bytes(a) && at < kept_bytes(b) && a.kept[at] == b.kept[at]) at++;
  size_t from = at > CONTEXT ? at - CONTEXT : 0;
  auto shown = [&](const captured_output& output) {
    size_t to = at + CONTEXT < kept_bytes(output) ? at + CONTEXT : kept_bytes(output);
    return static_cast<int>(to - from);
  };
  std::fprintf(stderr,
               "outputs: %zu bytes in the first run, %zu in the second, first difference "
               "at byte %zu\n--- first:\n%.*s\n--- second:\n%.*s\n---\n",
               a.bytes, b.bytes, at, shown(a), a.kept + from, shown(b), b.kept + from);
}

}  // namespace

// Ends a run by jumping back into run_once. The interpreter keeps no heap-owning locals on
// the paths that end a run, so nothing leaks.
void end_process(int status) {
  run_status = status;
  std::longjmp(run_ended, 1);
}

// The interpreter's output is captured instead of written: its first bytes kept whole, the
// rest only hashed.
extern "C" ssize_t __real_write(int fd, const void* data, size_t count);
extern "C" ssize_t __wrap_write(int fd, const void* data, size_t count) {
  if (capture == nullptr || fd != STDOUT_FILENO) return __real_write(fd, data, count);
  if (io_chunk != 0 && count > io_chunk) count = io_chunk;
  const auto* bytes = static_cast<const unsigned char*>(data);
  size_t room = KEPT_OUTPUT_BYTES - kept_bytes(*capture);
  size_t kept = count < room ? count : room;
  if (kept > 0) std::memcpy(capture->kept + capture->bytes, bytes, kept);
  for (size_t i = kept; i < count; i++) capture->hash = (capture->hash ^ bytes[i]) * FNV_PRIME;
  capture->bytes += count;
  return static_cast<ssize_t>(count);
}

// Every fatal report comes through here (the mangled name of fatal_error(int, const char*)).
extern "C" [[noreturn]] void __real__Z11fatal_erroriPKc(int code, const char* argument);
extern "C" [[noreturn]] void __wrap__Z11fatal_erroriPKc(int code, const char* argument) {
  fatal_reported = true;
  __real__Z11fatal_erroriPKc(code, argument);
}

extern "C" ssize_t __real_read(int fd, void* data, size_t count);
extern "C" ssize_t __wrap_read(int fd, void* data, size_t count) {
  bool cut = capture != nullptr && fd == STDIN_FILENO && io_chunk != 0 && count > io_chunk;
  return __real_read(fd, data, cut ? io_chunk : count);
}

// In the second run the program file seems to change once it has been opened.
extern "C" int __real_fstat(int fd, struct stat* st);
extern "C" int __wrap_fstat(int fd, struct stat* st) {
  int result = __real_fstat(fd, st);
  if (result == 0 && pretend_changed && st->st_dev == program_dev && st->st_ino == program_ino) {
    if (program_looked_at) st->st_mtim.tv_nsec = (st->st_mtim.tv_nsec + 1) % 1000000000;
    program_looked_at = true;
  }
  return result;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  program_fd = memfd_create("program", 0);
  input_fd = memfd_create("stdin", 0);
  check(program_fd >= 0 && input_fd >= 0, "cannot create memory files");
  check(dup2(input_fd, STDIN_FILENO) == STDIN_FILENO, "cannot redirect standard input");
  std::snprintf(program_path, sizeof program_path, "/proc/self/fd/%d", program_fd);
  struct stat st;
  check(__real_fstat(program_fd, &st) == 0, "cannot stat the program file");
  program_dev = st.st_dev;
  program_ino = st.st_ino;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  bool trace_on = rest.substr(0, TRACE_LINE.size()) == TRACE_LINE;
  if (trace_on) rest.remove_prefix(TRACE_LINE.size());
  size_t cut = find_line(rest, STDIN_LINE);
  std::string_view program = rest.substr(0, cut);
  std::string_view input;
  if (cut != std::string_view::npos) input = rest.substr(cut + STDIN_LINE.size());
  fill_memory_file(program_fd, program);
  fill_memory_file(input_fd, input);

  // The chunk size comes from the input, so a finding reproduces; small ones cost a system
  // call every few bytes, so they are the rarer.
  constexpr size_t chunks[] = {1, 2, 3, 7, 16, 61, 254, 255, 256, 1000, 4095};
  variation second{true, chunks[size % (sizeof chunks / sizeof *chunks)]};
  int free_before = lowest_free_fd();
  int status = run_once(trace_on, variation{false, 0}, &outputs[0]);
  check(lowest_free_fd() == free_before, "a run left a file descriptor open");
  int second_status = run_once(trace_on, second, &outputs[1]);
  check(lowest_free_fd() == free_before, "a run left a file descriptor open");
  if (second_status != status || !same_output(outputs[0], outputs[1])) {
    std::fprintf(stderr, "status %d as it is, %d changed with reads and writes of %zu bytes\n",
                 status, second_status, second.io_chunk);
    show_difference(outputs[0], outputs[1]);
    const variation alone[] = {{true, 0}, {false, second.io_chunk}};
    for (const variation& how : alone) {
      int alone_status = run_once(trace_on, how, &outputs[1]);
      bool same = alone_status == status && same_output(outputs[0], outputs[1]);
      const char* change = how.changed ? "changed file alone" : "short reads and writes alone";
      std::fprintf(stderr, "%s: %s\n", change, same ? "same" : "differs");
    }
    finding("the second run differs from the first");
  }
  if (std::getenv("FUZZ_PILOT_SHOW") != nullptr) {  // to see what an input does
    const captured_output& shown = outputs[0];
    std::fprintf(stderr, "--- output (%zu bytes, status %d):\n%.*s--- end\n", shown.bytes, status,
                 static_cast<int>(kept_bytes(shown)), shown.kept);
  }
  return 0;
}
