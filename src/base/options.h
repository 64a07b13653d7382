// src/base/options.h: a tool's command line read the way every tool of pilot reads it.
//
// Options and files may come in any order; "--" ends the options; "-" and "" are files. A
// long option takes its value as "--name=value" or "--name value", a one-letter option as
// "-Xvalue" or "-X value". The tool asks about each argument in turn:
//
//   option_reader args(arguments);
//   while (args.next()) {
//     if (args.is_file()) files.push_back(args.arg());
//     else if (args.is("--update")) update = true;
//     else if (args.take("-k", "a TEXT", value)) names.push_back(value);
//     else return args.unknown();
//     if (args.failed()) return args.error();
//   }
#ifndef PILOT_BASE_OPTIONS_H
#define PILOT_BASE_OPTIONS_H

#include <string>
#include <string_view>
#include <vector>

namespace pilot {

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

}  // namespace pilot

#endif  // PILOT_BASE_OPTIONS_H
