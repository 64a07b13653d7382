// src/tester/line_diff.cpp: Myers' difference algorithm over lines, bounded.
#include "tester/line_diff.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace pilot::tester {

namespace {

using lines = std::vector<output_line>;

// The shortest edit script of the middle parts, or false when it needs more than
// MAX_DIFF_CHANGES changes. Appends to `edits`.
bool shortest_edits(const lines& a, size_t a0, size_t n, const lines& b, size_t b0, size_t m,
                    std::vector<line_edit>& edits) {
  // Deleting all n lines and adding all m is enough for two texts, so more than n + m steps are
  // never needed.
  const int64_t max = static_cast<int64_t>(std::min(n + m, MAX_DIFF_CHANGES));
  // Diagonals run from -max to max, and each step also looks at both neighbours. With the offset
  // max + 1, indices 0 to 2 * max + 2 cover them, hence the size 2 * max + 3.
  const int64_t offset = max + 1;
  // For each diagonal k = x - y, v holds the furthest x reached so far, x counting lines taken
  // from `a` and y lines taken from `b`.
  std::vector<int64_t> v(static_cast<size_t>(2 * max + 3), 0);
  // Row d keeps v[-d..d] as it was before step d, which is all that step d looked at.
  std::vector<std::vector<int64_t>> trace;
  auto at = [&](const std::vector<int64_t>& row, int64_t k) {
    return row[static_cast<size_t>(k + offset)];
  };
  auto kept_at = [&](int64_t d, int64_t k) {
    return trace[static_cast<size_t>(d)][static_cast<size_t>(k + d)];
  };
  int64_t found = -1;
  for (int64_t d = 0; d <= max && found < 0; d++) {
    // Row d has 2d + 1 entries, with diagonal k at index k + d. At the limit of 1000 changes the
    // rows add up to 1001 * 1001 entries, about 8 MB.
    trace.emplace_back(v.begin() + static_cast<std::ptrdiff_t>(offset - d),
                       v.begin() + static_cast<std::ptrdiff_t>(offset + d + 1));
    // Each change moves to a neighbouring diagonal, so after d changes only diagonals with the
    // parity of d can be reached.
    for (int64_t k = -d; k <= d; k += 2) {
      // Coming from k + 1 adds a line of `b` and leaves x alone; coming from k - 1 drops a line of
      // `a` and raises x by one. The edge diagonals have only one neighbour to come from, and a
      // tie drops a line. At d = 0 the zero in v gives the start, x = 0.
      int64_t x =
          (k == -d || (k != d && at(v, k - 1) < at(v, k + 1))) ? at(v, k + 1) : at(v, k - 1) + 1;
      int64_t y = x - k;
      // Equal lines cost nothing, so the path follows them as far as they go.
      while (x < static_cast<int64_t>(n) && y < static_cast<int64_t>(m) &&
             a[a0 + static_cast<size_t>(x)] == b[b0 + static_cast<size_t>(y)]) {
        x++;
        y++;
      }
      v[static_cast<size_t>(k + offset)] = x;
      if (x >= static_cast<int64_t>(n) && y >= static_cast<int64_t>(m)) {
        found = d;
        break;
      }
    }
  }
  // Nothing has been appended to `edits` yet, so the caller can add its own fallback.
  if (found < 0) return false;
  // Back from the end through the rows kept, one change per row.
  std::vector<line_edit> backwards;
  int64_t x = static_cast<int64_t>(n);
  int64_t y = static_cast<int64_t>(m);
  for (int64_t d = found; d > 0; d--) {
    int64_t k = x - y;
    // This must be the same choice as in the forward search, ties included, or the way back would
    // leave the path that was found.
    bool down = k == -d || (k != d && kept_at(d, k - 1) < kept_at(d, k + 1));
    int64_t prev_k = down ? k + 1 : k - 1;
    int64_t prev_x = kept_at(d, prev_k);
    int64_t prev_y = prev_x - prev_k;
    // Undoes the equal lines that followed the change of step d and stops right behind that
    // change: one line further in `b` when it was an addition, one further in `a` when it was a
    // removal.
    while (x > prev_x + (down ? 0 : 1) && y > prev_y + (down ? 1 : 0)) {
      x--;
      y--;
      backwards.push_back(
          {edit_op::same, a0 + static_cast<size_t>(x), b0 + static_cast<size_t>(y)});
    }
    if (down) {
      y--;
      backwards.push_back(
          {edit_op::actual, a0 + static_cast<size_t>(x), b0 + static_cast<size_t>(y)});
    } else {
      x--;
      backwards.push_back(
          {edit_op::expected, a0 + static_cast<size_t>(x), b0 + static_cast<size_t>(y)});
    }
  }
  while (x > 0 && y > 0) {
    x--;
    y--;
    backwards.push_back({edit_op::same, a0 + static_cast<size_t>(x), b0 + static_cast<size_t>(y)});
  }
  // The edits were collected from the end, so they go in reversed.
  edits.insert(edits.end(), backwards.rbegin(), backwards.rend());
  return true;
}

// Within each run of changes, the expected lines first.
void order_changes(std::vector<line_edit>& edits) {
  size_t i = 0;
  while (i < edits.size()) {
    if (edits[i].op == edit_op::same) {
      i++;
      continue;
    }
    size_t end = i;
    while (end < edits.size() && edits[end].op != edit_op::same) end++;
    // The first change of a run stands where the run begins in both texts.
    size_t expected_start = edits[i].expected;
    size_t actual_start = edits[i].actual;
    // Moving edits makes their places stale, so the loop below numbers them anew. A run that
    // starts at 1 in both texts, with two expected lines and one actual, becomes expected 1 and 2,
    // both at actual 1, then actual 1 at expected 3.
    std::stable_partition(edits.begin() + static_cast<std::ptrdiff_t>(i),
                          edits.begin() + static_cast<std::ptrdiff_t>(end),
                          [](const line_edit& e) { return e.op == edit_op::expected; });
    size_t expected_at = expected_start;
    size_t actual_at = actual_start;
    for (size_t j = i; j < end; j++) {
      if (edits[j].op == edit_op::expected) {
        edits[j].expected = expected_at++;
        edits[j].actual = actual_start;
      } else {
        edits[j].expected = expected_at;
        edits[j].actual = actual_at++;
      }
    }
    i = end;
  }
}

}  // namespace

// The lines are views into `text`, which must outlive them. An empty text has no lines, and a
// final line feed adds no empty line: "a\n" is one line, while "a" is one line without its feed.
std::vector<output_line> split_output(std::string_view text) {
  std::vector<output_line> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) {
      out.push_back({text.substr(pos), false});
      break;
    }
    out.push_back({text.substr(pos, end - pos), true});
    pos = end + 1;
  }
  return out;
}

std::vector<line_edit> diff_lines(const lines& expected, const lines& actual) {
  size_t n = expected.size();
  size_t m = actual.size();
  size_t prefix = 0;
  while (prefix < n && prefix < m && expected[prefix] == actual[prefix]) prefix++;
  size_t suffix = 0;
  // The suffix stops where the prefix ended, so that no line is matched twice: for "a a" against
  // "a" the prefix takes the only actual line and the suffix stays 0.
  while (suffix < n - prefix && suffix < m - prefix &&
         expected[n - 1 - suffix] == actual[m - 1 - suffix]) {
    suffix++;
  }
  std::vector<line_edit> edits;
  for (size_t i = 0; i < prefix; i++) edits.push_back({edit_op::same, i, i});
  size_t mid_n = n - prefix - suffix;
  size_t mid_m = m - prefix - suffix;
  if (!shortest_edits(expected, prefix, mid_n, actual, prefix, mid_m, edits)) {
    // The fallback removes the whole expected middle, then adds the whole actual one, which
    // therefore stands behind all of the removed lines.
    for (size_t i = 0; i < mid_n; i++) edits.push_back({edit_op::expected, prefix + i, prefix});
    for (size_t i = 0; i < mid_m; i++)
      edits.push_back({edit_op::actual, prefix + mid_n, prefix + i});
  }
  for (size_t i = 0; i < suffix; i++) {
    edits.push_back({edit_op::same, n - suffix + i, m - suffix + i});
  }
  order_changes(edits);
  return edits;
}

}  // namespace pilot::tester
