// src/sys/options.h: a tool's command line read the way every tool of pilot reads it, from
// one table of its options that also prints them in its --help.
//
// Options and files may come in any order; "--" ends the options; "-" and "" are files. A
// long option takes its value as "--name=value" or "--name value", a one-letter option as
// "-Xvalue" or "-X value". A tool lists its options, one row each, and reads its arguments
// with them:
//
//   using row = option_row<options>;
//   constexpr row OPTIONS[] = {
//       row::file("FILE", "a scenario file", add_file),
//       row::flag("--update", "rewrite the | lines", [](options& o) { o.update = true; }),
//       row::value("-k", "TEXT", "a TEXT", "run only the scenarios whose names hold TEXT",
//                  [](options& o, const std::string& v) -> std::string {
//                    o.name_parts.push_back(v);
//                    return "";
//                  }),
//       row::flag("--help", "print this help", [](options& o) { o.help = true; }).ends(),
//   };
//   std::string fault = read_options(arguments, OPTIONS, o);  // "" or the fault
//
// and tool_about (base/tool_about.h) prints the same rows as its help.
#ifndef PILOT_SYS_OPTIONS_H
#define PILOT_SYS_OPTIONS_H

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pilot {

// The arguments one after the other, each asked whether it is a file or some option.
class option_reader {
 public:
  explicit option_reader(const std::vector<std::string>& args) : args_(args) {}

  // Goes on to the next argument; false when none is left.
  bool next();
  // The argument, as given.
  const std::string& arg() const { return args_[at_]; }
  // A file: after "--", "-", "", or anything that does not begin with "-".
  bool is_file() const { return only_files_ || arg().empty() || arg()[0] != '-' || arg() == "-"; }

  // The argument is exactly this option.
  bool is(std::string_view name) const { return !is_file() && arg() == name; }
  // The argument is this option with its value, set in `value`; when the value is missing,
  // failed() becomes true with the error "NAME needs WHAT".
  bool take(std::string_view name, std::string_view what, std::string& value);
  // The argument is this long option, alone ("--name", `value` then empty, `given` false) or
  // with "=value".
  bool take_optional(std::string_view name, std::string& value, bool& given) const;

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // "unknown option 'ARG'", the error of an argument that no question took.
  std::string unknown() const { return "unknown option '" + arg() + "'"; }

 private:
  const std::vector<std::string>& args_;
  size_t at_ = 0;
  bool started_ = false;
  bool only_files_ = false;
  std::string error_;
};

// How a row is written on the command line.
enum class option_form {
  file,      // an argument that is no option (a row for the help, and what a file does)
  flag,      // exactly its name
  value,     // its name and a value
  optional,  // a long option alone or with "=value"
  note,      // no argument: a line of the help alone
};

// The part of a row that is the same for every tool: what the help shows of it.
struct option_text {
  option_form form = option_form::note;
  std::string_view name;        // "--update", "-k", "--format=json"; for a file or a note, as shown
  std::string_view value_name;  // what the help calls the value ("TEXT"), or ""
  std::string_view needs;       // the error of a missing value: "NAME needs NEEDS"
  std::string_view help;        // the help: a line feed begins a line of its own; "" hides the row
  std::string_view shown;       // what the help shows on the left, when not the name and the value
  bool last = false;            // nothing after it is read (--help, --version)
};

// One option of a tool whose options are a T: how it is written, its help, what it does.
// A fault is a text that says what is wrong with the command line; "" when nothing is.
template <typename T>
struct option_row : option_text {
  using set_function = void (*)(T&);
  using take_function = std::string (*)(T&, const std::string& value);
  // For an optional value: `value` is null when the option comes alone.
  using take_optional_function = std::string (*)(T&, const std::string* value);

  set_function set = nullptr;
  take_function take = nullptr;
  take_optional_function take_optional = nullptr;

  // A file (`shown` as the help names it: "FILE"); `take` gets each one.
  static constexpr option_row file(std::string_view shown, std::string_view help,
                                   take_function take) {
    option_row r;
    r.form = option_form::file;
    r.name = shown;
    r.help = help;
    r.take = take;
    return r;
  }
  static constexpr option_row flag(std::string_view name, std::string_view help, set_function set) {
    option_row r;
    r.form = option_form::flag;
    r.name = name;
    r.help = help;
    r.set = set;
    return r;
  }
  // Shown as "NAME VALUE"; without its value, the fault "NAME needs NEEDS".
  static constexpr option_row value(std::string_view name, std::string_view value,
                                    std::string_view needs, std::string_view help,
                                    take_function take) {
    option_row r;
    r.form = option_form::value;
    r.name = name;
    r.value_name = value;
    r.needs = needs;
    r.help = help;
    r.take = take;
    return r;
  }
  static constexpr option_row optional(std::string_view name, std::string_view help,
                                       take_optional_function take_optional) {
    option_row r;
    r.form = option_form::optional;
    r.name = name;
    r.help = help;
    r.take_optional = take_optional;
    return r;
  }
  // A line of the help that is no option of its own ("-Wno-RULE", a form of the command).
  static constexpr option_row note(std::string_view shown, std::string_view help) {
    option_row r;
    r.name = shown;
    r.help = help;
    return r;
  }

  // The same row, with nothing read after it.
  constexpr option_row ends() const {
    option_row r = *this;
    r.last = true;
    return r;
  }
  // The same row, shown in the help as `text`.
  constexpr option_row shown_as(std::string_view text) const {
    option_row r = *this;
    r.shown = text;
    return r;
  }
};

// What the help shows on the left of a row: its `shown`, or its name and value.
std::string shown_option(const option_text& row);
// Appends the lines of one row, its name in `width` columns.
void append_option_help(std::string& text, const option_text& row, size_t width);

// The help's lines of the rows: each shown two spaces in, its help in a column two spaces
// after the widest, a line of the help that follows a line feed under the first.
template <typename T>
std::string options_help(std::span<const option_row<T>> rows) {
  size_t width = 0;
  for (const option_text& row : rows) {
    if (!row.help.empty()) width = std::max(width, shown_option(row).size());
  }
  std::string text;
  for (const option_text& row : rows) append_option_help(text, row, width);
  return text;
}

// Reads `args` with the rows into `o`: "" when every argument was a row's, or the fault of the
// first one that was not (an unknown option, a missing value, what a row's function said).
template <typename T>
std::string read_options(const std::vector<std::string>& args, std::span<const option_row<T>> rows,
                         T& o) {
  option_reader r(args);
  while (r.next()) {
    const option_row<T>* found = nullptr;
    std::string fault;
    std::string value;
    bool given = false;
    for (const option_row<T>& row : rows) {
      bool is_it = false;
      switch (row.form) {
        case option_form::file:
          if ((is_it = r.is_file())) fault = row.take(o, r.arg());
          break;
        case option_form::flag:
          if ((is_it = r.is(row.name))) row.set(o);
          break;
        case option_form::value:
          if ((is_it = r.take(row.name, row.needs, value)) && !r.failed()) {
            fault = row.take(o, value);
          }
          break;
        case option_form::optional:
          if ((is_it = r.take_optional(row.name, value, given))) {
            fault = row.take_optional(o, given ? &value : nullptr);
          }
          break;
        case option_form::note: break;
      }
      if (is_it) {
        found = &row;
        break;
      }
    }
    if (found == nullptr) return r.unknown();
    if (r.failed()) return r.error();
    if (!fault.empty()) return fault;
    if (found->last) return "";
  }
  return "";
}

// The same for a table given as an array.
template <typename T, size_t N>
std::string read_options(const std::vector<std::string>& args, const option_row<T> (&rows)[N],
                         T& o) {
  return read_options(args, std::span<const option_row<T>>(rows), o);
}
template <typename T, size_t N>
std::string options_help(const option_row<T> (&rows)[N]) {
  return options_help(std::span<const option_row<T>>(rows));
}

}  // namespace pilot

#endif  // PILOT_SYS_OPTIONS_H
