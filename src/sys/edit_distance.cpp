// src/sys/edit_distance.cpp: the optimal string alignment distance, in a band around the
// diagonal as wide as the edits allowed.
#include "sys/edit_distance.h"

#include <algorithm>
#include <vector>

namespace pilot {

size_t edit_distance(std::string_view a, std::string_view b, size_t most) {
  const size_t far = most + 1;
  if (a.size() < b.size()) std::swap(a, b);  // the same distance either way
  if (a.size() - b.size() > most) return far;
  // Three rows of the table: the one before the last (for a swap), the last, the one made.
  std::vector<size_t> before(b.size() + 1, far), last(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); j++) last[j] = std::min(j, far);
  for (size_t i = 1; i <= a.size(); i++) {
    size_t from = i > most ? i - most : 1;
    size_t to = std::min(b.size(), i + most);
    std::fill(row.begin(), row.end(), far);
    row[0] = std::min(i, far);
    size_t best = row[0];
    for (size_t j = from; j <= to; j++) {
      size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      size_t d = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d = std::min(d, before[j - 2] + 1);
      }
      row[j] = std::min(d, far);
      best = std::min(best, row[j]);
    }
    // A later row is never nearer than the nearest of this one.
    if (best >= far) return far;
    before.swap(last);
    last.swap(row);
  }
  return last[b.size()];
}

}  // namespace pilot
