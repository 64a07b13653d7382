// src/check/lesson_context.cpp: the whole lesson as the rules of a line see it.
#include "check/lesson_context.h"

#include "check/wording.h"

namespace pilot::check {

namespace {

// The key under which two variable names count as the same loosely: case and sigil dropped.
std::string loose_variable(const std::string& name) { return ascii_lower(name.substr(1)); }

}  // namespace

lesson_context::lesson_context(const lesson_facts& f, const flow_facts& w, flow_findings& wf)
    : facts(f), flow(w), walk_findings(wf), variables(f), labels(f) {}

std::string lesson_context::similar_variable(const std::string& name) const {
  if (name.size() < 2) return {};
  if (!loose_names_made_) {  // at the first question: most lessons never ask
    loose_names_made_ = true;
    for (const auto& [known, entry] : facts.variables) {
      if (!entry.created()) continue;
      auto [at, added] = by_loose_name_.try_emplace(loose_variable(known), known);
      if (!added && known < at->second) at->second = known;  // the same whatever the order
    }
  }
  auto at = by_loose_name_.find(loose_variable(name));
  return at == by_loose_name_.end() ? std::string() : at->second;
}

}  // namespace pilot::check
