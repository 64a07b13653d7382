// src/sys/options.cpp: reading a tool's command line.
#include "sys/options.h"

namespace pilot {

// The first call stays on argument 0; later ones step by one, which also passes a value that
// take() moved onto. Only the first "--" is skipped, so a second one is a file.
bool option_reader::next() {
  if (started_) at_++;
  started_ = true;
  if (at_ < args_.size() && !only_files_ && args_[at_] == "--") {
    only_files_ = true;
    at_++;
  }
  return at_ < args_.size();
}

bool option_reader::take(std::string_view name, std::string_view what, std::string& value) {
  if (is_file()) return false;
  const std::string& a = arg();
  if (a.compare(0, name.size(), name) != 0) return false;
  // A two-character name takes the rest as it is: "-k=x" gives "=x".
  bool is_long = name.size() > 2;
  if (a.size() > name.size()) {
    if (!is_long) {
      value = a.substr(name.size());
      return true;
    }
    // "--max3" is not "--max" with a value, so other rows may still match it.
    if (a[name.size()] != '=') return false;
    value = a.substr(name.size() + 1);
    return true;
  }
  if (at_ + 1 < args_.size()) {
    // The value is taken unseen, even "--" or "--quiet".
    value = args_[++at_];
    return true;
  }
  // Still true, so that the caller reports this error and not an unknown option.
  error_ = std::string(name) + " needs " + std::string(what);
  return true;
}

// Never takes the next argument as the value; "--name=" gives an empty value with `given` true.
bool option_reader::take_optional(std::string_view name, std::string& value, bool& given) const {
  if (is_file()) return false;
  const std::string& a = arg();
  if (a == name) {
    value.clear();
    given = false;
    return true;
  }
  if (a.size() <= name.size() || a.compare(0, name.size(), name) != 0 || a[name.size()] != '=')
    return false;
  value = a.substr(name.size() + 1);
  given = true;
  return true;
}

std::string shown_option(const option_text& row) {
  if (!row.shown.empty()) return std::string(row.shown);
  std::string shown(row.name);
  if (!row.value_name.empty()) shown += " " + std::string(row.value_name);
  return shown;
}

void append_option_help(std::string& text, const option_text& row, size_t width) {
  if (row.help.empty()) return;
  constexpr size_t INDENT = 2;  // before the option, and between it and its help
  std::string shown = shown_option(row);
  text.append(INDENT, ' ');
  text += shown;
  // `width` must be at least the shown size, or the unsigned subtraction wraps. With width 16,
  // "FILE" gets 16 - 4 + 2 = 14 spaces.
  text.append(width - shown.size() + INDENT, ' ');
  std::string_view help = row.help;
  for (size_t end; (end = help.find('\n')) != std::string_view::npos; help.remove_prefix(end + 1)) {
    text += help.substr(0, end);
    text += '\n';
    text.append(INDENT + width + INDENT, ' ');
  }
  text += help;
  text += '\n';
}

}  // namespace pilot
