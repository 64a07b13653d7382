// src/check/label_advice.cpp: guessing the label a jump meant.
#include "check/label_advice.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/char_class.h"

namespace pilot::check {

namespace {

constexpr int MAX_SPELLING_DISTANCE = 2;

// The edit distance between two keys, or MAX_SPELLING_DISTANCE + 1 when it is greater.
int spelling_distance(const std::string& a, const std::string& b) {
  const int far = MAX_SPELLING_DISTANCE + 1;
  int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  if (std::abs(n - m) > MAX_SPELLING_DISTANCE) return far;
  std::vector<int> row(static_cast<size_t>(m) + 1), next(static_cast<size_t>(m) + 1);
  for (int j = 0; j <= m; j++) row[static_cast<size_t>(j)] = j;
  for (int i = 1; i <= n; i++) {
    next[0] = i;
    int best = next[0];
    for (int j = 1; j <= m; j++) {
      int cost = a[static_cast<size_t>(i - 1)] == b[static_cast<size_t>(j - 1)] ? 0 : 1;
      next[static_cast<size_t>(j)] =
          std::min({row[static_cast<size_t>(j)] + 1, next[static_cast<size_t>(j) - 1] + 1,
                    row[static_cast<size_t>(j) - 1] + cost});
      best = std::min(best, next[static_cast<size_t>(j)]);
    }
    if (best > MAX_SPELLING_DISTANCE) return far;
    row.swap(next);
  }
  return std::min(row[static_cast<size_t>(m)], far);
}

}  // namespace

std::string loose_label_key(const std::string& name) {
  size_t from = 0, to = name.size();
  while (from < to && is_blank(static_cast<unsigned char>(name[from]))) from++;
  while (to > from && is_blank(static_cast<unsigned char>(name[to - 1]))) to--;
  if (from < to && name[from] == '*') from++;
  std::string key;
  for (size_t i = from; i < to; i++) {
    char c = name[i];
    key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return key;
}

label_advisor::label_advisor(const lesson_facts& facts) : facts_(facts) {}

void label_advisor::index() {
  indexed_ = true;
  const lesson_facts& facts = facts_;
  // Where two labels share a key, the first in the lesson stands for it.
  for (const auto& [name, entry] : facts.labels) {
    auto [at, added] = by_key_.try_emplace(loose_label_key(name), name);
    if (!added && facts.labels.at(at->second).line > entry.line) at->second = name;
  }
  for (const auto& [name, physical] : facts.labels_after_ctrl_z) {
    auto [at, added] = after_ctrl_z_.try_emplace(loose_label_key(name), name);
    if (!added && facts.labels_after_ctrl_z.at(at->second) > physical) at->second = name;
  }
}

label_candidate label_advisor::candidate(const std::string& name) {
  if (!indexed_) index();
  auto asked = asked_.find(name);
  if (asked != asked_.end()) return asked->second;
  label_candidate c;
  std::string key = loose_label_key(name);
  auto loose = by_key_.find(key);
  if (!key.empty() && loose != by_key_.end()) {
    const label_def& entry = facts_.labels.at(loose->second);
    c = label_candidate{true,  loose->second, entry.physical, entry.column, entry.char_column,
                        false, false};
  } else if (auto late = after_ctrl_z_.find(key); !key.empty() && late != after_ctrl_z_.end()) {
    c = label_candidate{true, late->second, facts_.labels_after_ctrl_z.at(late->second), 1, 1,
                        true, false};
  } else if (!key.empty()) {
    // A spelling one or two letters off: the closest, then the first in the lesson.
    int best = MAX_SPELLING_DISTANCE + 1;
    for (const auto& [name_key, label] : by_key_) {
      if (comparisons_++ >= MAX_SPELLING_COMPARISONS) break;
      int d = spelling_distance(key, name_key);
      const label_def& entry = facts_.labels.at(label);
      if (d < best || (d == best && c.found && entry.line < facts_.labels.at(c.name).line)) {
        best = d;
        c = label_candidate{true,  label, entry.physical, entry.column, entry.char_column,
                            false, true};
      }
    }
    if (best > MAX_SPELLING_DISTANCE) c = label_candidate{};
  }
  asked_.emplace(name, c);
  return c;
}

}  // namespace pilot::check
