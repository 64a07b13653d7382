// src/check/command.cpp: pilot-check's options, the lessons it reads, and what it prints.
#include "check/command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/byte_source.h"
#include "check/checker.h"
#include "check/fixes.h"
#include "check/guide.h"
#include "check/print.h"
#include "check/rules.h"
#include "check/stream_copy.h"
#include "check/survey.h"
#include "check/warning_option.h"
#include "sys/file_source.h"
#include "sys/options.h"
#include "sys/safe_write.h"
#include "sys/tool_text.h"
#include "sys/visible_text.h"

namespace pilot::check {

namespace {

// Turns a command line into an exit status. The OPTIONS table fills an options value, requests
// that need no lesson are answered at once, and then run_pilot_check takes the named files in
// order. check_file opens and checks a lesson, and its findings flow into printer, which formats
// them and adds to the shared counts. With --fix or --diff that first pass only collects the
// bytes, and a fixed_lesson made from them does the rest. A file in trouble does not keep the
// others from being checked, but it decides the final status.
constexpr const char* STDIN_NAME = "<stdin>";

struct options {
  bool json = false;
  bool color_forced = false;
  bool color_off = false;
  bool byte_columns = false;
  bool werror = false;
  bool list_rules = false;
  bool fix = false;
  bool diff = false;
  std::string explain;  // the rule to explain, or empty
  bool help = false;
  bool version = false;
  check_options check;
  std::vector<std::string> files;
};

using row = option_row<options>;

// An action that returns a string accepts its value with "" and refuses it with the message to
// show. The table goes to both read_options and help_text, so a row added here reaches the parsing
// and the help alike.
constexpr row OPTIONS[] = {
    row::file("FILE", "a lesson; - reads one from standard input",
              [](options& o, const std::string& file) -> std::string {
                o.files.push_back(file);
                return "";
              }),
    row::flag("--format=text", "findings as compilers print them (the default)",
              [](options& o) { o.json = false; }),
    row::flag("--format=json", "findings as a JSON array of objects",
              [](options& o) { o.json = true; }),
    row::flag("--color", "color the text even when it does not go to a terminal",
              [](options& o) {
                // Both fields are written, so color_forced and color_off are never true together:
                // with --no-color and --color both given, whichever action runs last wins.
                o.color_forced = true;
                o.color_off = false;
              }),
    row::flag("--no-color",
              "no color (also when NO_COLOR is set); color is used only on a terminal",
              [](options& o) {
                o.color_off = true;
                o.color_forced = false;
              }),
    row::flag("--columns=chars", "count columns in characters, as most editors do (the default)",
              [](options& o) { o.byte_columns = false; }),
    row::flag("--columns=bytes", "count columns in bytes, as Vim's quickfix list does",
              [](options& o) { o.byte_columns = true; }),
    row::value("-W", "RULE", "a rule's name",
               "turn a warning or note on; -W all turns all of them on",
               [](options& o, const std::string& rule) -> std::string {
                 std::string error;
                 if (!apply_warning_option(o.check.rules, rule, error)) return error;
                 return "";
               })
        .shown_as("-W RULE, -WRULE"),
    row::note("-Wno-RULE", "turn a warning or note off; -Wno-all turns all of them off"),
    row::flag("--werror", "exit with status 1 on warnings as on errors",
              [](options& o) { o.werror = true; }),
    row::flag("--fix", "apply every safe fix to the lesson files, and say what changed",
              [](options& o) { o.fix = true; }),
    row::flag("--diff", "print the safe fixes as a unified diff, and change nothing",
              [](options& o) { o.diff = true; }),
    row::flag("--list-rules", "list every rule with its severity and whether it is on",
              [](options& o) { o.list_rules = true; }),
    row::value("--explain", "RULE", "a rule's name",
               "explain a rule, with an example, as the guide does",
               [](options& o, const std::string& rule) -> std::string {
                 // rule_id::count is the answer for a name that belongs to no rule. Refusing it
                 // here lets run_pilot_check look the name up again without checking.
                 if (find_rule(rule) == rule_id::count) {
                   return "no rule is named '" + rule + "' (pilot-check --list-rules lists them)";
                 }
                 o.explain = rule;
                 return "";
               })
        .ends(),
    row::flag("--help", "print this help", [](options& o) { o.help = true; }).ends(),
    row::flag("--version", "print the version", [](options& o) { o.version = true; }).ends(),
};

constexpr tool_about TOOL = {
    "pilot-check",
    "Usage: pilot-check [OPTIONS] FILE...\n",
    "Reads pilot lessons without running them and reports what will go wrong when a\n"
    "learner meets them: jumps to labels that are not there, words too long, conditions\n"
    "that cannot work, keywords that take wrong answers, loops that never end, and more.\n",
    "Exit status: 0 when no lesson has errors, 1 when one has (or warnings, with --werror),\n"
    "2 on a usage error or a file that cannot be read as a lesson (or, with --fix, written).\n"
    "With --diff: 0 when nothing would change, 1 when something would, 2 on trouble.\n"
    "Every rule is explained, with an example, in the guide (language.md, \"Checking a "
    "lesson\").\n",
};

// "" or the fault of the command line.
std::string parse_options(const std::vector<std::string>& args, options& o) {
  if (std::string fault = read_options(args, OPTIONS, o); !fault.empty()) return fault;
  // These three requests print something and stop, so a missing file or a clash such as --help
  // --fix --diff is no fault.
  if (o.help || o.version || !o.explain.empty()) return "";
  if (o.fix && o.diff) return "--fix and --diff cannot go together: --diff shows what --fix does";
  if ((o.fix || o.diff) && o.json) return "--fix and --diff print text, not --format=json";
  if (o.files.empty() && !o.list_rules) return "no lesson to check";
  return "";
}

void list_rules(const options& o, output& out) {
  size_t width = 0;
  for (int i = 0; i < RULE_COUNT; i++) {
    width = std::max(width, std::string_view(rule_of(static_cast<rule_id>(i)).name).size());
  }
  for (int i = 0; i < RULE_COUNT; i++) {
    const rule_info& rule = rule_of(static_cast<rule_id>(i));
    std::string name = rule.name;
    name.resize(width + 2, ' ');
    std::string level = severity_name(rule.level);
    level.resize(8, ' ');
    out.text(name + level + (o.check.rules.is_on(static_cast<rule_id>(i)) ? "on   " : "off  ") +
             rule.summary + "\n");
  }
}

// A rule's explanation and example, from the guide's section on it (src/check/guide.h).
std::string explanation_of(rule_id id) {
  const rule_info& rule = rule_of(id);
  // An error is called always on whatever on_by_default holds. The words tell the default, not the
  // state that -W options have set.
  std::string how = rule.level == severity::error ? "always on"
                    : rule.on_by_default          ? "on unless turned off"
                                                  : "off unless turned on";
  std::string out = std::string(rule.name) + " (" + severity_name(rule.level) + ", " + how +
                    "): " + rule.summary + "\n";
  rule_guide guide = explain_rule(id);
  if (!guide.explanation.empty()) out += "\n" + guide.explanation + "\n";
  if (!guide.example.empty()) {
    out += "\nFor example:\n\n";
    size_t from = 0;
    // Indents the example line by line. For "a\nb", of size 3, the first pass takes "a" and moves
    // from to 2; the second finds no newline, takes "b" and moves from to 4, which ends the loop.
    // Without the + 1 it would stay at 3 and never end.
    while (from <= guide.example.size()) {
      size_t end = guide.example.find('\n', from);
      if (end == std::string::npos) end = guide.example.size();
      out += "    " + guide.example.substr(from, end - from) + "\n";
      from = end + 1;
    }
  }
  out +=
      "\nThe guide (language.md, \"Checking a lesson\") shows what pilot and pilot-check print "
      "for it.\n";
  return out;
}

// Why a lesson file could not be opened, in a few words after its name.
std::string open_failure(const file_source& file) {
  if (file.open_error() == EISDIR) return "is a directory, not a lesson";
  return std::strerror(file.open_error());
}

// Prints each finding as it comes, and counts them.
class printer : public finding_sink {
 public:
  // All but the color is held by reference, so the options, output, flag and counts must outlive
  // the printer. run_pilot_check reads the flag and the counts after the last finding, to close
  // the JSON array and pick the status.
  printer(const options& o, bool color, output& out, bool& first, finding_counts& counts)
      : o_(o), color_(color), out_(out), first_(first), counts_(counts) {}

  void take(finding& f) override {
    if (o_.byte_columns) show_byte_columns(f);
    switch (f.level) {
      case severity::error: counts_.errors++; break;
      case severity::warning: counts_.warnings++; break;
      case severity::note: counts_.notes++; break;
    }
    text_.clear();
    if (o_.json) {
      print_json(f, first_, text_);
    } else {
      print_text(f, color_, text_);
    }
    out_.text(text_);
  }

 private:
  const options& o_;
  bool color_;
  output& out_;
  bool& first_;
  finding_counts& counts_;
  std::string text_;
};

// Keeps no finding: a lesson read only to see that it is one, and to keep its bytes.
class no_findings : public finding_sink {
 public:
  void take(finding&) override {}
};

// Checks one lesson, its findings handed to `sink`; false, after a message, when it could not
// be read as one. With --fix or --diff, nothing is found yet: `bytes` gets the lesson's bytes.
bool check_file(const std::string& path, const options& o, const check_process& process,
                output& err, finding_sink& sink, std::string& shown_name, std::string& bytes) {
  file_source file;
  bool opened = path == "-" ? file.open_descriptor(process.input_fd) : file.open(path.c_str());
  shown_name = path == "-" ? STDIN_NAME : path;
  if (!opened) {
    report(err, TOOL.name, path + ": " + open_failure(file));
    return false;
  }
  bool stream = !file.is_regular() || path == "-";
  if (o.fix && path == "-") {
    report(err, TOOL.name, "--fix cannot change standard input: --diff shows its fixes");
    return false;
  }
  std::string problem;
  if (o.fix || o.diff) {  // the bytes are wanted: kept as they are read
    stream_copy copy(file, MAX_CHECKED_LESSON_BYTES + 1);
    no_findings none;
    // The findings are dropped because the lesson may still change: with --fix the fixed bytes are
    // checked again and what is left is printed, with --diff only the diff is. A problem still
    // makes the call fail, so bytes that cannot be read as a lesson do not reach the fixing.
    problem = check_source(shown_name, copy, o.check, none);
    bytes = copy.take_kept();
  } else if (stream) {  // standard input, a pipe, a terminal or a device: kept as it is read
    stream_copy copy(file, MAX_CHECKED_LESSON_BYTES + 1);
    problem = check_source(shown_name, copy, o.check, sink);
  } else {
    problem = check_source(shown_name, file, o.check, sink);
  }
  if (!problem.empty()) {
    report(err, TOOL.name, shown_name + ": " + problem + (stream ? " (read no further)" : ""));
    return false;
  }
  return true;
}

// How printing went: delivered, or the reader has gone (a closed pipe), or it failed.
enum class delivery { done, reader_gone, failed };

// Hands what is printed to the sink; after a failure other than a closed pipe, says so.
delivery deliver(output& out, output& err) {
  if (out.flush()) return delivery::done;
  report_output_failure(err, TOOL.name, out);
  // EPIPE is kept apart because a reader that stops early does not turn the status into trouble,
  // except with --diff.
  return out.error() == EPIPE ? delivery::reader_gone : delivery::failed;
}

// The status of the lessons checked: trouble with a file, or findings that count.
int status_of(bool trouble, const finding_counts& total, bool werror) {
  // Trouble outranks findings: one unreadable file and one lesson with errors give 2, not 1. Three
  // warnings and no error give 0, or 1 with werror.
  if (trouble) return CHECK_TROUBLE;
  if (total.errors > 0 || (werror && total.warnings > 0)) return CHECK_FINDINGS;
  return CHECK_CLEAN;
}

}  // namespace

int run_pilot_check(const std::vector<std::string>& args, const check_process& process, output& out,
                    output& err) {
  options o;
  if (std::string fault = parse_options(args, o); !fault.empty()) {
    report_usage_error(err, TOOL, fault);
    return CHECK_TROUBLE;
  }
  if (o.help || o.version) {
    return print_now(out, o.help ? help_text(TOOL, OPTIONS) : version_text(TOOL)) ? CHECK_CLEAN
                                                                                  : CHECK_TROUBLE;
  }
  if (!o.explain.empty()) {
    return print_now(out, explanation_of(find_rule(o.explain))) ? CHECK_CLEAN : CHECK_TROUBLE;
  }
  if (o.list_rules) {
    list_rules(o, out);
    if (!out.flush()) return CHECK_TROUBLE;
    if (o.files.empty()) return CHECK_CLEAN;
  }
  // JSON is never colored, and neither is text after --no-color. --color beats both the terminal
  // test and NO_COLOR. With neither flag, a terminal gets color when NO_COLOR is unset or empty,
  // and none when it is 1.
  bool color = !o.json && !o.color_off &&
               (o.color_forced || (process.output_is_terminal &&
                                   (process.no_color == nullptr || process.no_color[0] == '\0')));
  bool trouble = false;
  finding_counts total;
  bool first = true;
  std::string text;
  if (o.json) print_json_open(text);
  out.text(text);
  printer print(o, color, out, first, total);
  int fixed = 0;
  bool differs = false;
  for (const std::string& path : o.files) {
    std::string shown_name, bytes;
    if (!check_file(path, o, process, err, print, shown_name, bytes)) {
      trouble = true;
      // Sends out what was printed before the trouble. Only a failed delivery ends the run here;
      // when the reader has gone, the loop goes on to the next file.
      if (deliver(out, err) == delivery::failed) return CHECK_TROUBLE;
      continue;
    }
    if (o.fix || o.diff) {
      fixed_lesson lesson(std::move(bytes));
      // Fixing one thing can bring up another, so the lesson is checked again after each round
      // that applied something. The bound keeps fixes that undo each other from going round for
      // ever.
      for (int round = 0; round < MAX_FIX_ROUNDS; round++) {
        if (!lesson.check_and_apply(shown_name, o.check)) break;
      }
      if (o.diff) {
        differs = differs || lesson.changed();
        lesson.unified_diff(diff_style{shown_name, process.output_is_terminal},
                            [&](std::string_view piece) { out.text(piece); });
        // Stricter than the ordinary path: a closed pipe also gives CHECK_TROUBLE, as it is not
        // known then whether the remaining lessons would change.
        if (deliver(out, err) != delivery::done) return CHECK_TROUBLE;
        continue;
      }
      if (lesson.changed()) {
        write_outcome written = replace_file_contents(path, lesson.original(), lesson.bytes());
        if (!written.ok()) {
          report(err, TOOL.name, shown_name + ": not fixed: " + describe_write(written));
          trouble = true;
          // Skips the lines about fixes, their count and the check of what is left, since the
          // write did not succeed.
          continue;
        }
      }
      // Comes after the write, so that a fix is announced only once the file has been replaced.
      for (const applied_fix& a : lesson.applied()) {
        text.clear();
        print_fixed(lesson, a, shown_name, color, o.byte_columns, text);
        out.text(text);
      }
      fixed += static_cast<int>(lesson.applied().size());
      // What is left: the lesson as it is now, checked once more.
      memory_source now(lesson.bytes());
      // These findings go to the real printer, so only what the fixes left behind is shown and
      // counted towards the status.
      if (std::string problem = check_source(shown_name, now, o.check, print); !problem.empty()) {
        report(err, TOOL.name, shown_name + ": " + problem);
        trouble = true;
      }
    }
    delivery sent = deliver(out, err);
    // Nobody reads any more, so the remaining lessons are not checked and the status rests on
    // those done: an error in the first of two gives 1.
    if (sent == delivery::reader_gone) return status_of(trouble, total, o.werror);
    if (sent == delivery::failed) return CHECK_TROUBLE;
  }
  text.clear();
  // Findings are not counted with --diff, so status_of would have nothing to go by. Trouble comes
  // first, then whether any lesson would change.
  if (o.diff) return trouble ? CHECK_TROUBLE : differs ? CHECK_FINDINGS : CHECK_CLEAN;
  if (o.json) {
    print_json_close(first, text);
  } else {
    std::string summary = summary_text(total);
    // Two fixes and an empty summary give "2 fixed"; otherwise the counts follow after a comma.
    // --fix prints this line even for 0 fixes, while a plain run with an empty summary prints
    // none.
    if (o.fix) summary = std::to_string(fixed) + " fixed" + (summary.empty() ? "" : ", " + summary);
    if (!summary.empty()) text += summary + "\n";
  }
  out.text(text);
  if (deliver(out, err) == delivery::failed) return CHECK_TROUBLE;
  return status_of(trouble, total, o.werror);
}

}  // namespace pilot::check
