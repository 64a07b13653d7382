// src/base/options.cpp: reading a tool's command line.
#include "base/options.h"

namespace pilot {

// Walks the arguments with one index: next() sets it on an argument, and take and take_optional
// match that argument. take also moves the index when the value is the following argument, so
// next() then goes on behind the value.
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
  bool is_long = name.size() > 2;
  if (a.size() > name.size()) {
    if (!is_long) {
      value = a.substr(name.size());
      return true;
    }
    // Without this, "--names" would pass for "--name" with a value.
    if (a[name.size()] != '=') return false;
    value = a.substr(name.size() + 1);
    return true;
  }
  if (at_ + 1 < args_.size()) {
    value = args_[++at_];
    return true;
  }
  // Still counts as taken, so the caller stops asking and finds the error through failed().
  error_ = std::string(name) + " needs " + std::string(what);
  return true;
}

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

}  // namespace pilot
