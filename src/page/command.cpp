// src/page/command.cpp: pilot-page's options, the lesson read and checked, and the page or
// package written.
#include "page/command.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

#include "base/char_class.h"
#include "base/limits.h"
#include "base/variable_name.h"
#include "check/checker.h"
#include "check/mentions.h"
#include "learner/interface_texts.h"
#include "learner/learner_page.h"
#include "learner/lesson_title.h"
#include "page/deflate.h"
#include "page/made_file.h"
#include "page/scorm_package.h"
#include "sys/options.h"
#include "sys/safe_write.h"
#include "sys/tool_text.h"
#include "sys/visible_text.h"
#include "sys/whole_file.h"

namespace pilot::page {

namespace {

// A page written before is read back before it is replaced; none comes near this.
constexpr size_t MAX_PAGE_BYTES = size_t{256} << 20;
// The score is a number variable: 16 bits.
constexpr int MAX_SCORE = 32767;
// A language tag (BCP 47) of more characters than this is no tag.
constexpr size_t MAX_LANG_CHARS = 35;

// What the command line asked for: the rows of OPTIONS fill it one option at a time, parse_options
// then checks the options against each other, and run_pilot_page fills in the default output path.
// The optional fields keep "not given" apart from a real value, so that --mastery 0 is still a
// pass mark; in the plain strings for paths and variables, empty means not given.
struct options {
  std::string lesson_path;
  std::string output_path;
  std::optional<std::string> title;
  std::string score;
  std::optional<int> out_of;
  std::optional<int> mastery;
  std::string learner;
  std::string lang = std::string(learner::DEFAULT_PAGE_LANGUAGE);
  bool scorm = false;
  bool element = false;
  bool force = false;
  bool help = false;
  bool version = false;
};

// A language tag the page can be made in: letters, digits and -, its first part a language
// of the interface texts.
bool is_page_language(std::string_view tag) {
  // The test for an empty tag comes first because front and back need at least one character.
  // "fr-CA" passes; "-fr" and "fr-" do not.
  if (tag.empty() || tag.size() > MAX_LANG_CHARS || tag.front() == '-' || tag.back() == '-') {
    return false;
  }
  for (char c : tag) {
    if (!is_ascii_letter(static_cast<unsigned char>(c)) && !(c >= '0' && c <= '9') && c != '-') {
      return false;
    }
  }
  return !learner::interface_language(tag).empty();
}

std::string page_languages() {
  std::string list;
  std::vector<std::string_view> codes = learner::interface_languages();
  for (size_t i = 0; i < codes.size(); i++) {
    // No separator before the first code, " or " before the last, a comma between the others:
    // three codes de, en, es give "de, en or es", and a single code stands alone.
    list += i == 0 ? "" : i + 1 == codes.size() ? " or " : ", ";
    list += codes[i];
  }
  return list;
}

// The whole text has to be the number: from_chars stops at the x of "12x", so `end` falls short,
// and it takes neither a leading space nor a plus sign. A number too large for int is reported as
// an error, and -1 is read but falls to the range test. `value` may be changed even when the
// result is false, so callers use it only after true.
bool read_number(std::string_view text, int low, int high, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

using row = option_row<options>;

// One row for each option, used both to read the command line and to print the help, so the two
// cannot drift apart. Each function stores its value and returns "" or the fault to report.
// Options may come in any order, so a row judges only its own text; rules between options belong
// in parse_options.
constexpr row OPTIONS[] = {
    row::file("LESSON", "the lesson file",
              [](options& o, const std::string& file) -> std::string {
                if (!o.lesson_path.empty()) return "one lesson at a time";
                o.lesson_path = file;
                return "";
              }),
    row::value("-o", "FILE", "a file name",
               "write to FILE (default: the lesson's name with .html, or .zip\n"
               "with --scorm, in the current folder)",
               [](options& o, const std::string& file) -> std::string {
                 // Refused because an empty output path later means that -o was not given, and the
                 // default name would be used without a word.
                 if (file.empty()) return "-o needs a file name";
                 o.output_path = file;
                 return "";
               }),
    row::value("--title", "TEXT", "a text",
               "the title shown (default: the lesson's first R: line with text,\n"
               "else its file name)",
               [](options& o, const std::string& text) -> std::string {
                 o.title = text;
                 return "";
               }),
    row::value("--score", "'#VAR'", "a number variable, such as '#SCORE'",
               "the number variable that holds the learner's score at the end",
               [](options& o, const std::string& name) -> std::string {
                 // Only the form of the name is tested here, as the lesson has not been read yet;
                 // variable_fault looks later whether the lesson gives it a value. The quotes in
                 // the help matter in a shell, where an unquoted # at the start of a word begins a
                 // comment.
                 if (!is_variable_name(name, '#')) {
                   return "--score needs a number variable, such as '#SCORE'";
                 }
                 o.score = name;
                 return "";
               }),
    row::value("--out-of", "N", "a whole number from 1 to 32767", "the score's maximum",
               [](options& o, const std::string& text) -> std::string {
                 int number = 0;
                 if (!read_number(text, 1, MAX_SCORE, number)) {
                   return "--out-of needs a whole number from 1 to 32767";
                 }
                 o.out_of = number;
                 return "";
               }),
    row::value("--mastery", "N", "a whole number from 0 to --out-of",
               "the score that passes, from 0 to --out-of (SCORM: passed or\n"
               "failed; else completed)",
               [](options& o, const std::string& text) -> std::string {
                 int number = 0;
                 // The bound is the largest score and not --out-of, which may stand later on the
                 // command line; parse_options compares the two once both are known.
                 if (!read_number(text, 0, MAX_SCORE, number)) {
                   return "--mastery needs a whole number from 0 to --out-of";
                 }
                 o.mastery = number;
                 return "";
               }),
    row::value("--learner", "'$VAR'", "a text variable, such as '$NAME'",
               "the variable that holds the learner's name, for the records; in a\n"
               "learning platform its answer starts filled with the learner's name",
               [](options& o, const std::string& name) -> std::string {
                 // The help shows this name in single quotes because a shell would otherwise
                 // replace $NAME with a value of its own.
                 if (!is_variable_name(name, '$')) {
                   return "--learner needs a text variable, such as '$NAME'";
                 }
                 o.learner = name;
                 return "";
               }),
    row::flag("--scorm",
              "write a SCORM 1.2 package (a zip with imsmanifest.xml and the\n"
              "page) for a learning platform such as Moodle, Canvas or Blackboard",
              [](options& o) { o.scorm = true; }),
    row::value("--lang", "CODE", "a language, such as 'fr'",
               "the page's language and that of its buttons and notes: de, en,\n"
               "es, fr, it, nl or pt, or a tag such as fr-CA (default: en)",
               [](options& o, const std::string& tag) -> std::string {
                 if (!is_page_language(tag)) {
                   return "--lang needs a language the page speaks: " + page_languages() +
                          " (or a tag such as fr-CA)";
                 }
                 o.lang = tag;
                 return "";
               }),
    row::flag("--element",
              "write the lesson for <pilot-lesson src=\"FILE\"> on a web page: the\n"
              "lesson compressed with its settings, not shown (default: .lesson)",
              [](options& o) { o.element = true; }),
    row::flag("--force", "replace FILE even when pilot-page did not make it",
              [](options& o) { o.force = true; }),
    row::flag("--help", "print this help", [](options& o) { o.help = true; }).ends(),
    row::flag("--version", "print the version", [](options& o) { o.version = true; }).ends(),
};

constexpr tool_about TOOL = {
    "pilot-page",
    "Usage: pilot-page [OPTIONS] LESSON\n",
    "Makes a pilot lesson into one HTML file for learners: it holds the interpreter, the\n"
    "page and the lesson (compressed, not shown), opens by double-click or from any web\n"
    "host, and fetches nothing. Learners answer in it, can start again, go on after a\n"
    "reload, and save a record of their run that pilot-test replays.\n",
    "It says what it wrote on one line, and replaces no file it did not make (a lesson, a\n"
    "page of your own) unless --force.\n"
    "\n"
    "Exit status: 0 when the file was written, 1 when it could not be, 2 on a usage error\n"
    "or a file that cannot be read as a lesson.\n",
};

// "" or the fault of the command line.
std::string parse_options(const std::vector<std::string>& args, options& o) {
  if (std::string fault = read_options(args, OPTIONS, o); !fault.empty()) return fault;
  // Returns before the rules below, so that --help and --version work without a lesson.
  if (o.help || o.version) return "";
  if (o.lesson_path.empty()) return "no lesson to make a page of";
  // The missing score is named first: --mastery 5 alone is told to add --score, and only then to
  // add --out-of.
  if ((o.out_of || o.mastery) && o.score.empty()) {
    return std::string(o.out_of ? "--out-of" : "--mastery") +
           " needs --score, the variable that holds the score";
  }
  // From here on a mastery implies an out_of, which the comparison below and made_bytes rely on
  // when they dereference both.
  if (o.mastery && !o.out_of) return "--mastery needs --out-of, the score's maximum";
  // Equal is allowed: --mastery 20 with --out-of 20 asks for full marks.
  if (o.mastery && *o.mastery > *o.out_of) {
    return "--mastery " + std::to_string(*o.mastery) + " is above --out-of " +
           std::to_string(*o.out_of) + ": no learner could pass";
  }
  if (o.scorm && o.element) return "--scorm and --element make two kinds of file: name one";
  return "";
}

// Returns the status as well, so that a caller can report and leave in one statement.
int usage_error(output& err, const std::string& message) {
  report_usage_error(err, TOOL, message);
  return PAGE_TROUBLE;
}

// Reads the whole lesson; false, after a message, when it cannot be.
bool read_lesson(const std::string& path, std::string& bytes, output& err) {
  int error = 0;
  switch (read_whole_file(path, MAX_PAGE_LESSON_BYTES, bytes, error)) {
    case whole_file_read::done: return true;
    case whole_file_read::failed:
      report(err, TOOL.name, path + ": " + std::strerror(error));
      return false;
    case whole_file_read::directory:
      report(err, TOOL.name, path + ": is a folder, not a lesson");
      return false;
    case whole_file_read::not_regular:
      report(err, TOOL.name, path + ": is no regular file, not a lesson");
      return false;
    case whole_file_read::too_large:
      // The text spells out the limit that MAX_PAGE_LESSON_BYTES sets; a change of one needs a
      // change of the other.
      report(err, TOOL.name, path + ": is longer than 16 MiB: it is no lesson for a page");
      return false;
  }
  // The switch has no default, so a result it does not list ends here and counts as a failure.
  return false;
}

// "cours/intro.pil" gives "intro.pil"; a path without a slash is returned whole.
std::string base_name(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Cuts at the last dot: "intro.v2.pil" gives "intro.v2". A name whose only dot comes first, such
// as ".pil", is kept whole, so that the stem is not empty. It expects a name without folders,
// because a dot in a folder's name would be taken for the extension's.
std::string stem_of(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The same file: the page must never be written over its own lesson.
bool same_file(const std::string& a, const std::string& b) {
  struct stat x {};
  struct stat y {};
  // Compares device and inode instead of the paths, so another spelling, a symbolic link or a hard
  // link to the lesson is recognized too. An output file that does not exist yet makes stat fail,
  // and the answer is false.
  return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}

// Writes `bytes` to `path`, a new file or over one that pilot-page made (any file, with
// `force`), so that a failed write leaves no half page behind; the status after a message.
int write_file(const std::string& path, const std::string& bytes, bool force, output& err) {
  std::string before;
  int error = 0;
  write_outcome written;
  switch (read_whole_file(path, MAX_PAGE_BYTES, before, error)) {
    case whole_file_read::done:
      // Judged by the file's contents and not by its name, so a page of someone else's that
      // happens to be called intro.html is kept.
      if (!force && !made_by_pilot_page(before)) {
        report(err, TOOL.name,
               path + " was not made by pilot-page: it is left as it is (--force replaces it)");
        return PAGE_TROUBLE;
      }
      written = replace_file_contents(path, before, bytes);
      break;
    case whole_file_read::failed:
      // A file that is not there is the ordinary case of a first run. With another error, such as
      // a refused permission, the old contents are unknown, so nothing is written, not even with
      // `force`.
      if (error == ENOENT) {
        written = write_new_file(path, bytes);
      } else {
        written = write_outcome{write_result::failed, error};
      }
      break;
    // EFBIG gives describe_write a reason to print. `force` does not help here, as the old file
    // was not read in full.
    case whole_file_read::too_large: written = write_outcome{write_result::failed, EFBIG}; break;
    // Takes in folders and other files that are not regular, which `force` does not replace
    // either.
    default: written = write_outcome{write_result::not_regular, 0}; break;
  }
  if (written.ok()) return PAGE_WRITTEN;
  report(err, TOOL.name, "cannot write " + path + ": " + describe_write(written));
  return PAGE_NOT_WRITTEN;
}

// "" or why `name` cannot be the variable of `option`: no line of the lesson creates it.
std::string variable_fault(const std::vector<check::mention>& mentions, const std::string& option,
                           const std::string& name) {
  // An empty name is an option that was not given, which is no fault.
  if (name.empty()) return "";
  for (const check::mention& m : mentions) {
    // A line that only uses the variable does not count. The name is compared with its # or $, as
    // it was typed.
    if (check::is_creation(m.kind) && m.name == name) return "";
  }
  return option + " " + name + ": no C: or A: of the lesson gives " + name + " a value";
}

// The file's bytes: the page, the package of the page, or the lesson for the element. "" and
// `problem` set when it cannot be made.
std::string made_bytes(const options& o, const learner::page_settings& settings,
                       std::string_view lesson, const std::string& stem, std::time_t now,
                       std::string_view page_template, std::string& problem) {
  std::string packed;
  // The three kinds of file share this step: the settings and the lesson are joined, then
  // compressed, and only the wrapping around them differs.
  if (!zlib_compress(learner::lesson_part(settings, lesson), packed)) {
    problem = "the lesson could not be compressed";
    return "";
  }
  // The element's file needs no template, so it leaves before the page is filled in.
  if (o.element) return lesson_file(packed);
  std::string page = learner::fill_learner_page(page_template, settings, packed, problem);
  // An empty page means that filling the template failed and `problem` says why; it must not go on
  // into a package.
  if (page.empty() || !o.scorm) return page;
  std::string id = package_id(stem);
  // The same name goes to the manifest and to the zip, so that the manifest points to a page that
  // is in the package.
  std::string page_name = id + ".html";
  // Empty when no pass mark was given. With one, parse_options has made sure that out_of is there
  // too.
  std::string mastery = o.mastery ? platform_percent(*o.mastery, *o.out_of) : "";
  return scorm_package(scorm_manifest(settings.title, page_name, id, mastery), page_name, page, now,
                       problem);
}

}  // namespace

// Runs in a fixed order: options, lesson, check, variables, settings, output name, bytes, file.
// Nothing is written to disk before the last step, so a fault found earlier leaves an existing
// output file as it was. The template and the time come from the caller, which lets a test fix
// both.
int run_pilot_page(const std::vector<std::string>& args, std::string_view page_template,
                   std::time_t now, output& out, output& err) {
  options o;
  if (std::string fault = parse_options(args, o); !fault.empty()) return usage_error(err, fault);
  if (o.help || o.version) {
    return print_now(out, o.help ? help_text(TOOL, OPTIONS) : version_text(TOOL)) ? PAGE_WRITTEN
                                                                                  : PAGE_TROUBLE;
  }
  std::string lesson;
  if (!read_lesson(o.lesson_path, lesson, err)) return PAGE_TROUBLE;
  check::check_result checked = check::check_lesson(o.lesson_path, lesson);
  // Only a lesson that could not be checked at all stops here; what else the check returned is not
  // looked at, so findings do not keep a page from being made.
  if (!checked.problem.empty()) {
    report(err, TOOL.name, o.lesson_path + ": " + checked.problem);
    return PAGE_TROUBLE;
  }
  std::vector<check::mention> mentions = check::find_mentions(lesson);
  for (const auto& [option, name] : {std::pair{"--score", o.score}, {"--learner", o.learner}}) {
    // A variable that the lesson never fills is reported as a usage error, although it takes the
    // lesson to find it.
    if (std::string fault = variable_fault(mentions, option, name); !fault.empty()) {
      return usage_error(err, fault);
    }
  }

  learner::page_settings settings;
  settings.lesson_name = base_name(o.lesson_path);
  std::string stem = stem_of(settings.lesson_name);
  settings.title = o.title ? *o.title : lesson_title(lesson);
  // Reached when the lesson has no title to offer, and also by --title "", which therefore shows
  // the file name and not the lesson's own first text.
  if (settings.title.empty()) settings.title = settings.lesson_name;
  settings.score = o.score;
  settings.out_of = o.out_of;
  settings.mastery = o.mastery;
  settings.learner = o.learner;
  settings.lang = o.lang;
  // The default is built from the stem, which has lost its folder: cours/intro.pil gives
  // intro.html in the current folder, intro.zip with --scorm or intro.lesson with --element.
  if (o.output_path.empty()) {
    o.output_path = stem + (o.scorm ? ".zip" : o.element ? ".lesson" : ".html");
  }
  // Tested after the default name is known, since that can hit the lesson too: a lesson called
  // intro.html, made in its own folder, would be its own output. --force does not lift this.
  if (same_file(o.output_path, o.lesson_path)) {
    return usage_error(err, o.output_path + " is the lesson itself: name another file with -o");
  }

  std::string problem;
  std::string bytes = made_bytes(o, settings, lesson, stem, now, page_template, problem);
  // Empty bytes are the sign of failure, and `problem` holds the reason.
  if (bytes.empty()) {
    report(err, TOOL.name, problem);
    return PAGE_NOT_WRITTEN;
  }
  int status = write_file(o.output_path, bytes, o.force, err);
  // Only success is told here, on `out`; write_file has already reported a failure on `err`.
  if (status == PAGE_WRITTEN) out.text("wrote " + visible(o.output_path) + "\n");
  return status;
}

}  // namespace pilot::page
