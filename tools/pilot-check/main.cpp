// tools/pilot-check/main.cpp: the pilot-check command: reads lessons without running them and
// prints what would go wrong (src/check/checker.h).
//
//   pilot-check [OPTIONS] FILE...      FILE "-" is standard input
//
// Exit status: 0 without errors, 1 with errors (or warnings under --werror), 2 on a usage
// error or a lesson that cannot be read.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "check/checker.h"
#include "check/lesson_source.h"
#include "check/print.h"
#include "check/rules.h"
#include "check/warning_option.h"

namespace {

// Turns the command line into options, then checks the lessons one by one, writing the findings of
// each before the next is read. Counts add up over all lessons and decide the closing summary and
// the exit status. Helpers that fail on a lesson print their own message and return false, so the
// remaining lessons are still checked, while a failed write to standard output ends the run at
// once.
constexpr int STATUS_CLEAN = 0;
constexpr int STATUS_FINDINGS = 1;
constexpr int STATUS_TROUBLE = 2;

constexpr const char* STDIN_NAME = "<stdin>";

const char* const USAGE = "Usage: pilot-check [OPTIONS] FILE...\n";

const char* const HELP =
    "Reads pilot lessons without running them and reports what will go wrong when a\n"
    "learner meets them: jumps to labels that are not there, words too long, conditions\n"
    "that cannot work, keywords that take wrong answers, loops that never end, and more.\n"
    "\n"
    "  FILE               a lesson; - reads one from standard input\n"
    "  --format=text      findings as compilers print them (the default)\n"
    "  --format=json      findings as a JSON array of objects\n"
    "  --color            color the text even when it does not go to a terminal\n"
    "  --no-color         no color (also when NO_COLOR is set); color is used only on a terminal\n"
    "  -W RULE, -WRULE    turn a warning or note on; -W all turns all of them on\n"
    "  -Wno-RULE          turn a warning or note off; -Wno-all turns all of them off\n"
    "  --werror           exit with status 1 on warnings as on errors\n"
    "  --list-rules       list every rule with its severity and whether it is on\n"
    "  --help             print this help\n"
    "  --version          print the version\n"
    "\n"
    "Exit status: 0 when no lesson has errors, 1 when one has (or warnings, with --werror),\n"
    "2 on a usage error or a file that cannot be read as a lesson.\n"
    "Every rule is explained, with an example, in the guide (language.md, \"Checking a lesson\").\n";

// The parser never leaves color_forced and color_off both true: each color option clears the
// other, so the last one given wins.
struct options {
  bool json = false;
  bool color_forced = false;
  bool color_off = false;
  bool werror = false;
  bool list_rules = false;
  check_options check;
  std::vector<std::string> files;
};

// Writes everything; false when standard output cannot take it.
bool write_out(const std::string& text) {
  // A write may take only part of the text, so the loop goes on from `done`. On failure errno is
  // left as write set it, for the caller's message.
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

int usage_error(const std::string& message) {
  std::fprintf(stderr, "pilot-check: %s\n%sTry 'pilot-check --help' for more.\n", message.c_str(), USAGE);
  // Returned so that parse can report and stop in one statement.
  return STATUS_TROUBLE;
}

bool set_warning_option(options& o, std::string_view value, std::string& error) {
  return pilot::check::apply_warning_option(o.check.rules, value, error);
}

// Reads the command line; returns -1 to go on, or the exit status.
int parse(int argc, char** argv, options& o) {
  bool only_files = false;
  for (int i = 1; i < argc; i++) {
    std::string_view arg = argv[i];
    std::string error;
    // A lone "-" and an empty argument count as files, and the empty test must come before arg[0]
    // is looked at. After "--" even "--help" is a file name.
    if (only_files || arg == "-" || arg.empty() || arg[0] != '-') {
      o.files.emplace_back(arg);
    } else if (arg == "--") {
      only_files = true;
    } else if (arg == "--help") {
      std::printf("%s\n%s", USAGE, HELP);
      // Output to a pipe or file may sit in the buffer until now, so only the flush shows whether
      // it could be written.
      return std::fflush(stdout) == 0 ? STATUS_CLEAN : STATUS_TROUBLE;
    } else if (arg == "--version") {
      std::printf("pilot-check %s\n", PILOT_VERSION);
      return std::fflush(stdout) == 0 ? STATUS_CLEAN : STATUS_TROUBLE;
    } else if (arg == "--format=json") {
      o.json = true;
    } else if (arg == "--format=text") {
      o.json = false;
    } else if (arg == "--color") {
      o.color_forced = true;
      o.color_off = false;
    } else if (arg == "--no-color") {
      o.color_off = true;
      o.color_forced = false;
    } else if (arg == "--werror") {
      o.werror = true;
    } else if (arg == "--list-rules") {
      o.list_rules = true;
    } else if (arg == "-W") {
      if (i + 1 == argc) return usage_error("-W needs a rule's name");
      // The next argument is consumed as the value whatever it looks like, even when it starts
      // with a dash.
      if (!set_warning_option(o, argv[++i], error)) return usage_error(error);
    } else if (arg.substr(0, 2) == "-W") {
      // The value is what follows the two letters: "-Wno-all" passes "no-all", just as "-W no-all"
      // would.
      if (!set_warning_option(o, arg.substr(2), error)) return usage_error(error);
    } else {
      return usage_error("unknown option '" + std::string(arg) + "'");
    }
  }
  // Listing the rules is work enough by itself; without it at least one file is needed.
  if (o.files.empty() && !o.list_rules) return usage_error("no lesson to check");
  return -1;
}

void list_rules(const options& o, std::string& out) {
  // The casts rely on rule ids running from 0 to RULE_COUNT - 1 without gaps.
  for (int i = 0; i < RULE_COUNT; i++) {
    const rule_info& rule = rule_of(static_cast<rule_id>(i));
    std::string name = rule.name;
    // Pads to a column of 22 characters; resize would also cut a longer name, and a name of
    // exactly 22 would touch the severity.
    name.resize(22, ' ');
    std::string level = severity_name(rule.level);
    level.resize(8, ' ');
    out += name + level + (o.check.rules.is_on(static_cast<rule_id>(i)) ? "on   " : "off  ") + rule.summary + "\n";
  }
}

bool read_all(int fd, std::string& bytes, std::string& why) {
  char chunk[1 << 16];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    // Bytes are appended as they come, zero bytes included, and what was read before an error
    // stays in `bytes`.
    bytes.append(chunk, static_cast<size_t>(n));
  }
}

// Checks one lesson; false, after a message, when it could not be read as one.
bool check_file(const std::string& path, const options& o, check_result& result, std::string& shown_name) {
  std::string why;
  if (path == "-") {
    shown_name = STDIN_NAME;
    std::string bytes;
    if (!read_all(STDIN_FILENO, bytes, why)) {
      std::fprintf(stderr, "pilot-check: cannot read standard input: %s\n", why.c_str());
      return false;
    }
    result = check_lesson(shown_name, bytes, o.check);
  } else {
    shown_name = path;
    lesson_file file;
    bool seekable = false;
    if (!file.open(path.c_str(), why, seekable)) {
      std::fprintf(stderr, "pilot-check: %s: %s\n", path.c_str(), why.c_str());
      return false;
    }
    // A seekable file is handed over open, so its text need not be copied into a string here
    // first.
    if (seekable) {
      result = check_source(shown_name, file, o.check);
    } else {  // a pipe or a device is read once, into memory
      std::string bytes;
      if (!read_all(file.descriptor(), bytes, why)) {
        std::fprintf(stderr, "pilot-check: %s: %s\n", path.c_str(), why.c_str());
        return false;
      }
      result = check_lesson(shown_name, bytes, o.check);
    }
  }
  // Reading can succeed and the check still refuse the bytes as a lesson. The caller then skips
  // the result, so its findings are neither printed nor counted.
  if (!result.problem.empty()) {
    std::fprintf(stderr, "pilot-check: %s: %s\n", shown_name.c_str(), result.problem.c_str());
    return false;
  }
  return true;
}

int run(int argc, char** argv) {
  options o;
  int status = parse(argc, argv, o);
  // Zero is a final status too, as after --help; only -1 means go on.
  if (status >= 0) return status;
  std::string out;
  if (o.list_rules) {
    list_rules(o, out);
    if (!write_out(out)) return STATUS_TROUBLE;
    // With files given as well, the list is written first and the checks follow.
    if (o.files.empty()) return STATUS_CLEAN;
    out.clear();
  }
  const char* no_color = std::getenv("NO_COLOR");
  // JSON is never colored and --no-color beats the terminal test. --color skips both that test and
  // NO_COLOR, so NO_COLOR=1 with --color still gives color. An empty NO_COLOR counts as not set.
  bool color = !o.json && !o.color_off &&
               (o.color_forced || (isatty(STDOUT_FILENO) != 0 && (no_color == nullptr || no_color[0] == '\0')));
  bool trouble = false;
  finding_counts total;
  // One flag serves all the lessons and the closing call, because their findings share a single
  // JSON array.
  bool first = true;
  // The opening stays in `out` until the first lesson that can be checked is written, or until the
  // end when there is none.
  if (o.json) print_json_open(out);
  for (const std::string& path : o.files) {
    check_result result;
    std::string shown_name;
    if (!check_file(path, o, result, shown_name)) {
      // Remembered rather than returned, so later lessons are still checked and the JSON array is
      // still closed.
      trouble = true;
      continue;
    }
    finding_counts counts = count_findings(result.findings);
    total.errors += counts.errors;
    total.warnings += counts.warnings;
    total.notes += counts.notes;
    if (o.json) {
      print_json(result.findings, first, out);
    } else {
      print_text(result.findings, color, out);
    }
    if (!write_out(out)) {
      std::fprintf(stderr, "pilot-check: cannot write standard output: %s\n", std::strerror(errno));
      return STATUS_TROUBLE;
    }
    // Without this the next write would repeat the findings already written.
    out.clear();
  }
  if (o.json) {
    print_json_close(first, out);
  } else if (std::string summary = summary_text(total); !summary.empty()) {
    out += summary + "\n";
  }
  if (!write_out(out)) {
    std::fprintf(stderr, "pilot-check: cannot write standard output: %s\n", std::strerror(errno));
    return STATUS_TROUBLE;
  }
  // Trouble outranks findings: one unreadable lesson beside one with errors gives 2, not 1.
  if (trouble) return STATUS_TROUBLE;
  // Three warnings and no errors give 0, or 1 under --werror; notes never change the status.
  if (total.errors > 0 || (o.werror && total.warnings > 0)) return STATUS_FINDINGS;
  return STATUS_CLEAN;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    // A fixed text is used because building a message could need memory again.
    std::fputs("pilot-check: out of memory\n", stderr);
    return STATUS_TROUBLE;
  }
}
