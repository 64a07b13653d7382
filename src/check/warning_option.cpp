// src/check/warning_option.cpp: -W RULE, -Wno-RULE, -W all.
#include "check/warning_option.h"

namespace pilot::check {

namespace {

// Returns false with `error` filled in when the name is unknown or the rule refuses the change; on
// success `error` is left as it was.
bool set_rule(rule_set& rules, std::string_view name, bool on, std::string& error) {
  if (name == "all") {
    // Refusals are ignored here: `no-all` skips the rules that must stay on and still succeeds.
    for (int i = 0; i < RULE_COUNT; i++) rules.set(static_cast<rule_id>(i), on);
    return true;
  }
  rule_id id = find_rule(name);
  if (id == rule_id::count) {
    error = "no rule is named '" + std::string(name) + "' (pilot-check --list-rules lists them)";
    return false;
  }
  if (!rules.set(id, on)) {
    error = "'" + std::string(name) + "' is an error, which cannot be turned off";
    return false;
  }
  return true;
}

}  // namespace

bool apply_warning_option(rule_set& rules, std::string_view value, std::string& error) {
  // `no-all` arrives as `all` with `on` false.
  if (value.substr(0, 3) == "no-") return set_rule(rules, value.substr(3), false, error);
  return set_rule(rules, value, true, error);
}

}  // namespace pilot::check
