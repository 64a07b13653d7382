// tools/pilot-page/main.cpp: the pilot-page command: makes a lesson into one HTML file for
// learners (tools/pilot-page/learner_page.h), or into a SCORM 1.2 package for a learning
// platform (scorm_package.h).
//
//   pilot-page [OPTIONS] LESSON
//
// Exit status: 0 when the file was written, 1 when it could not be, 2 on a usage error or a
// lesson that cannot be read as one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "base/char_class.h"
#include "base/limits.h"
#include "check/checker.h"
#include "learner_page.h"
#include "page_template.h"
#include "scorm_package.h"

namespace {

using namespace pilot::page;

constexpr int STATUS_WRITTEN = 0;
constexpr int STATUS_NOT_WRITTEN = 1;
constexpr int STATUS_TROUBLE = 2;

// A lesson longer than this is no lesson for a page a learner opens: the page would hold all
// of it, and take long to open.
constexpr size_t MAX_LESSON_BYTES = size_t{16} << 20;
// The score is a number variable: 16 bits.
constexpr int MAX_SCORE = 32767;
constexpr int MIN_SCORE = -32768;

const char* const USAGE = "Usage: pilot-page [OPTIONS] LESSON\n";

const char* const HELP =
    "Makes a pilot lesson into one HTML file for learners: it holds the interpreter, the\n"
    "page and the lesson (compressed, not shown), opens by double-click or from any web\n"
    "host, and fetches nothing. Learners answer in it, can start again, go on after a\n"
    "reload, and save a record of their run that pilot-test replays.\n"
    "\n"
    "  LESSON             the lesson file\n"
    "  -o FILE            write to FILE (default: the lesson's name with .html, or .zip\n"
    "                     with --scorm, in the current folder)\n"
    "  --title TEXT       the title shown (default: the lesson's first R: line with text,\n"
    "                     else its file name)\n"
    "  --score '#VAR'     the number variable that holds the learner's score at the end\n"
    "  --out-of N         the score's maximum\n"
    "  --mastery N        the score that passes (SCORM: passed or failed; else completed)\n"
    "  --learner '$VAR'   the variable that holds the learner's name, for the records\n"
    "  --scorm            write a SCORM 1.2 package (a zip with imsmanifest.xml and the\n"
    "                     page) for a learning platform such as Moodle, Canvas or Blackboard\n"
    "  --help             print this help\n"
    "  --version          print the version\n"
    "\n"
    "Exit status: 0 when the file was written, 1 when it could not be, 2 on a usage error\n"
    "or a file that cannot be read as a lesson.\n";

struct options {
  std::string lesson_path;
  std::string output_path;
  std::optional<std::string> title;
  std::string score;
  std::optional<int> out_of;
  std::optional<int> mastery;
  std::string learner;
  bool scorm = false;
};

int usage_error(const std::string& message) {
  std::fprintf(stderr, "pilot-page: %s\n%sTry 'pilot-page --help' for more.\n", message.c_str(),
               USAGE);
  return STATUS_TROUBLE;
}

// A variable's name as the lesson writes it: `sigil`, then letters, digits and _.
bool is_variable(std::string_view name, char sigil) {
  if (name.size() < 2 || name.size() > static_cast<size_t>(MAX_NAME_CHARS) || name[0] != sigil) {
    return false;
  }
  for (char c : name.substr(1)) {
    if (!is_name_char(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool read_number(std::string_view text, int low, int high, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// Reads the command line; returns -1 to go on, or the exit status.
int parse(int argc, char** argv, options& o) {
  bool only_files = false;
  for (int i = 1; i < argc; i++) {
    std::string_view arg = argv[i];
    // "--name=value" and "--name value" alike; "-o FILE" and "-oFILE".
    std::string_view name = arg;
    std::optional<std::string_view> attached;
    if (!only_files && arg.substr(0, 2) == "--" && arg.find('=') != std::string_view::npos) {
      name = arg.substr(0, arg.find('='));
      attached = arg.substr(arg.find('=') + 1);
    } else if (!only_files && arg.substr(0, 2) == "-o" && arg.size() > 2) {
      name = "-o";
      attached = arg.substr(2);
    }
    auto value = [&](std::string_view& into) {
      if (attached) {
        into = *attached;
        return true;
      }
      if (i + 1 == argc) return false;
      into = argv[++i];
      return true;
    };
    std::string_view v;
    if (only_files || arg == "-" || arg.empty() || arg[0] != '-') {
      if (!o.lesson_path.empty()) return usage_error("one lesson at a time");
      o.lesson_path = std::string(arg);
    } else if (arg == "--") {
      only_files = true;
    } else if (arg == "--help") {
      std::printf("%s\n%s", USAGE, HELP);
      return std::fflush(stdout) == 0 ? STATUS_WRITTEN : STATUS_TROUBLE;
    } else if (arg == "--version") {
      std::printf("pilot-page %s\n", PILOT_VERSION);
      return std::fflush(stdout) == 0 ? STATUS_WRITTEN : STATUS_TROUBLE;
    } else if (arg == "--scorm") {
      o.scorm = true;
    } else if (name == "-o") {
      if (!value(v) || v.empty()) return usage_error("-o needs a file name");
      o.output_path = std::string(v);
    } else if (name == "--title") {
      if (!value(v)) return usage_error("--title needs a text");
      o.title = std::string(v);
    } else if (name == "--score") {
      if (!value(v) || !is_variable(v, '#')) {
        return usage_error("--score needs a number variable, such as '#SCORE'");
      }
      o.score = std::string(v);
    } else if (name == "--learner") {
      if (!value(v) || !is_variable(v, '$')) {
        return usage_error("--learner needs a text variable, such as '$NAME'");
      }
      o.learner = std::string(v);
    } else if (name == "--out-of" || name == "--mastery") {
      int number = 0;
      bool out_of = name == "--out-of";
      if (!value(v) || !read_number(v, out_of ? 1 : MIN_SCORE, MAX_SCORE, number)) {
        return usage_error(std::string(name) +
                           (out_of ? " needs a whole number from 1 to 32767"
                                   : " needs a whole number from -32768 to 32767"));
      }
      (out_of ? o.out_of : o.mastery) = number;
    } else {
      return usage_error("unknown option '" + std::string(arg) + "'");
    }
  }
  if (o.lesson_path.empty()) return usage_error("no lesson to make a page of");
  if ((o.out_of || o.mastery) && o.score.empty()) {
    return usage_error(std::string(o.out_of ? "--out-of" : "--mastery") +
                       " needs --score, the variable that holds the score");
  }
  return -1;
}

// Reads the whole lesson; false, after a message, when it cannot be.
bool read_lesson(const std::string& path, std::string& bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0) {
    std::fprintf(stderr, "pilot-page: %s: %s\n", path.c_str(), std::strerror(errno));
    if (fd >= 0) close(fd);
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    std::fprintf(stderr, "pilot-page: %s: is a folder, not a lesson\n", path.c_str());
    close(fd);
    return false;
  }
  char chunk[1 << 16];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::fprintf(stderr, "pilot-page: %s: %s\n", path.c_str(), std::strerror(errno));
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
    if (bytes.size() > MAX_LESSON_BYTES) {
      std::fprintf(stderr, "pilot-page: %s: is longer than 16 MiB: it is no lesson for a page\n",
                   path.c_str());
      close(fd);
      return false;
    }
  }
  close(fd);
  return true;
}

std::string base_name(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string stem_of(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The same file: the page must never be written over its own lesson.
bool same_file(const std::string& a, const std::string& b) {
  struct stat x {};
  struct stat y {};
  return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}

// Writes `bytes` to `path` through a new file renamed over it, so a failed write leaves no
// half page behind; false after a message.
bool write_file(const std::string& path, const std::string& bytes) {
  std::string temp = path + ".pilot-page-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    std::fprintf(stderr, "pilot-page: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  int saved = errno;
  bool written = done == bytes.size() && fchmod(fd, 0644) == 0;
  if (close(fd) != 0 && written) {
    written = false;
    saved = errno;
  }
  if (written && rename(temp.c_str(), path.c_str()) != 0) {
    written = false;
    saved = errno;
  }
  if (!written) {
    unlink(temp.c_str());
    std::fprintf(stderr, "pilot-page: cannot write %s: %s\n", path.c_str(), std::strerror(saved));
  }
  return written;
}

int run(int argc, char** argv) {
  options o;
  int status = parse(argc, argv, o);
  if (status >= 0) return status;
  std::string lesson;
  if (!read_lesson(o.lesson_path, lesson)) return STATUS_TROUBLE;
  check_result checked = check_lesson(o.lesson_path, lesson);
  if (!checked.problem.empty()) {
    std::fprintf(stderr, "pilot-page: %s: %s\n", o.lesson_path.c_str(), checked.problem.c_str());
    return STATUS_TROUBLE;
  }

  page_settings settings;
  settings.lesson_name = base_name(o.lesson_path);
  std::string stem = stem_of(settings.lesson_name);
  settings.title = o.title ? *o.title : title_of_lesson(lesson);
  if (settings.title.empty()) settings.title = settings.lesson_name;
  settings.score = o.score;
  settings.out_of = o.out_of;
  settings.mastery = o.mastery;
  settings.learner = o.learner;
  if (o.output_path.empty()) o.output_path = stem + (o.scorm ? ".zip" : ".html");
  if (same_file(o.output_path, o.lesson_path)) {
    return usage_error(o.output_path + " is the lesson itself: name another file with -o");
  }

  std::string problem;
  std::string page = make_learner_page(learner_page_template(), settings, lesson, problem);
  if (page.empty()) {
    std::fprintf(stderr, "pilot-page: %s\n", problem.c_str());
    return STATUS_NOT_WRITTEN;
  }
  std::string bytes = page;
  if (o.scorm) {
    std::string id = package_id(stem);
    std::string page_name = id + ".html";
    bytes = scorm_package(scorm_manifest(settings.title, page_name, id), page_name, page,
                          std::time(nullptr), problem);
    if (bytes.empty()) {
      std::fprintf(stderr, "pilot-page: %s\n", problem.c_str());
      return STATUS_NOT_WRITTEN;
    }
  }
  return write_file(o.output_path, bytes) ? STATUS_WRITTEN : STATUS_NOT_WRITTEN;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("pilot-page: out of memory\n", stderr);
    return STATUS_TROUBLE;
  }
}
