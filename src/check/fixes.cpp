// src/check/fixes.cpp: fixes applied line by line, and the diff of what they changed.
#include "check/fixes.h"

#include <algorithm>

#include "base/line_rules.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

// A fix's place in its line's text: a byte offset and a count.
struct span {
  size_t at;
  size_t count;
};

span span_of(const fix_it& fix) {
  return span{static_cast<size_t>(fix.column - 1),
              static_cast<size_t>(fix.end_column - fix.column)};
}

}  // namespace

std::string fix_description(const finding& f, std::string_view line_text) {
  span s = span_of(f.fix);
  std::string old(line_text.substr(std::min(s.at, line_text.size()), s.count));
  if (f.fix.text.find('\n') != std::string::npos) return "broke the line in two here";
  if (old.empty()) return "inserted " + quoted(f.fix.text);
  if (f.fix.text.empty()) return "removed " + quoted(old);
  return quoted(old) + " became " + quoted(f.fix.text);
}

std::vector<fixed_lesson::line> fixed_lesson::split(std::string_view bytes) {
  std::vector<line> lines;
  size_t from = 0;
  while (from < bytes.size()) {
    size_t feed = bytes.find('\n', from);
    size_t end = feed == std::string_view::npos ? bytes.size() : feed;
    size_t text_end =
        end > from && bytes[end - 1] == '\r' && feed != std::string_view::npos ? end - 1 : end;
    lines.push_back(
        line{std::string(bytes.substr(from, text_end - from)),
             std::string(bytes.substr(text_end,
                                      (feed == std::string_view::npos ? end : end + 1) - text_end)),
             static_cast<int>(lines.size()), false});
    from = feed == std::string_view::npos ? bytes.size() : feed + 1;
  }
  return lines;
}

fixed_lesson::fixed_lesson(std::string_view bytes) {
  if (bytes.size() >= BYTE_ORDER_MARK_BYTES &&
      is_byte_order_mark(reinterpret_cast<const unsigned char*>(bytes.data()),
                         BYTE_ORDER_MARK_BYTES)) {
    mark_ = std::string(bytes.substr(0, BYTE_ORDER_MARK_BYTES));
    bytes.remove_prefix(BYTE_ORDER_MARK_BYTES);
  }
  original_ = split(bytes);
  lines_ = original_;
}

std::vector<fixed_lesson::applied> fixed_lesson::apply(const std::vector<finding>& findings) {
  std::vector<const finding*> safe;
  for (const finding& f : findings) {
    if (f.has_fix && f.fix.safe && f.fix.line >= 1 &&
        static_cast<size_t>(f.fix.line) <= lines_.size()) {
      safe.push_back(&f);
    }
  }
  std::stable_sort(safe.begin(), safe.end(), [](const finding* a, const finding* b) {
    return a->fix.line != b->fix.line ? a->fix.line < b->fix.line : a->fix.column < b->fix.column;
  });
  // The fixes kept: none overlaps the one before it on its line, nor inserts where it does.
  std::vector<const finding*> kept;
  for (const finding* f : safe) {
    if (!kept.empty() && kept.back()->fix.line == f->fix.line) {
      const fix_it& before = kept.back()->fix;
      bool overlaps = f->fix.column < before.end_column ||
                      (f->fix.column == before.column && f->fix.column == before.end_column);
      if (overlaps) continue;
    }
    const std::string& text = lines_[static_cast<size_t>(f->fix.line - 1)].text;
    if (static_cast<size_t>(f->fix.end_column - 1) > text.size()) continue;  // not this line
    kept.push_back(f);
  }
  std::vector<applied> done;
  for (const finding* f : kept) {
    done.push_back(
        applied{*f, fix_description(*f, lines_[static_cast<size_t>(f->fix.line - 1)].text)});
  }
  // From the last to the first, so that the places of those before stay as they were; a fix
  // that holds a line feed makes new lines behind its own.
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    const fix_it& fix = (*it)->fix;
    size_t index = static_cast<size_t>(fix.line - 1);
    line& target = lines_[index];
    span s = span_of(fix);
    target.text.replace(s.at, s.count, fix.text);
    target.changed = true;
    size_t feed = target.text.find('\n');
    if (feed == std::string::npos) continue;
    std::string end = target.end.empty() ? std::string("\n") : target.end;
    std::vector<line> pieces;
    std::string rest = target.text;
    for (size_t from = 0;;) {
      size_t next = rest.find('\n', from);
      if (next == std::string::npos) {
        pieces.push_back(line{rest.substr(from), target.end, -1, true});
        break;
      }
      pieces.push_back(line{rest.substr(from, next - from), end, -1, true});
      from = next + 1;
    }
    pieces.front().origin = target.origin;
    lines_.erase(lines_.begin() + static_cast<long>(index));
    lines_.insert(lines_.begin() + static_cast<long>(index), pieces.begin(), pieces.end());
  }
  return done;
}

std::string fixed_lesson::bytes() const {
  std::string out = mark_;
  for (const line& l : lines_) out += l.text + l.end;
  return out;
}

bool fixed_lesson::changed() const {
  return std::any_of(lines_.begin(), lines_.end(), [](const line& l) { return l.changed; });
}

std::string fixed_lesson::unified_diff(const std::string& name) const {
  if (!changed()) return "";
  // Each changed stretch: the lesson's lines from `old_from` (`old_count` of them) became the
  // lines from `new_from` (`new_count`).
  struct change {
    size_t old_from, old_count, new_from, new_count;
  };
  std::vector<change> changes;
  for (size_t i = 0; i < lines_.size();) {
    if (!lines_[i].changed) {
      i++;
      continue;
    }
    change c{static_cast<size_t>(lines_[i].origin), 0, i, 0};
    while (i < lines_.size() && lines_[i].changed) {
      if (lines_[i].origin >= 0) c.old_count++;
      c.new_count++;
      i++;
    }
    changes.push_back(c);
  }
  // A line of the diff: its sign, its text, and diff's mark when no line feed ends it.
  auto emit = [](std::string& to, char sign, const line& l) {
    to += sign;
    to += l.text;
    to += l.end.empty() ? "\n\\ No newline at end of file\n" : l.end;  // "\r\n" as the file has it
  };
  std::string out = "--- " + name + "\n+++ " + name + "\n";
  const size_t context = static_cast<size_t>(DIFF_CONTEXT_LINES);
  for (size_t k = 0; k < changes.size();) {
    // A hunk: changes whose contexts meet, with the lines around them.
    size_t last = k;
    while (last + 1 < changes.size() && changes[last + 1].new_from <= changes[last].new_from +
                                                                          changes[last].new_count +
                                                                          2 * context) {
      last++;
    }
    size_t new_begin = changes[k].new_from > context ? changes[k].new_from - context : 0;
    size_t new_end =
        std::min(lines_.size(), changes[last].new_from + changes[last].new_count + context);
    size_t old_begin = static_cast<size_t>(lines_[new_begin].origin);
    size_t old_count = 0;
    std::string body;
    for (size_t i = new_begin; i < new_end;) {
      if (!lines_[i].changed) {
        emit(body, ' ', lines_[i]);
        old_count++;
        i++;
        continue;
      }
      size_t j = i;
      for (; j < new_end && lines_[j].changed; j++) {
        if (lines_[j].origin < 0) continue;
        emit(body, '-', original_[static_cast<size_t>(lines_[j].origin)]);
        old_count++;
      }
      for (size_t n = i; n < j; n++) emit(body, '+', lines_[n]);
      i = j;
    }
    out += "@@ -" + std::to_string(old_begin + 1) + "," + std::to_string(old_count) + " +" +
           std::to_string(new_begin + 1) + "," + std::to_string(new_end - new_begin) + " @@\n" +
           body;
    k = last + 1;
  }
  return out;
}

fixing fix_rounds(std::string_view name, std::string_view bytes, const check_options& options,
                  check_result first) {
  fixing f{fixed_lesson(bytes), {}, std::move(first)};
  for (int round = 0; round < MAX_FIX_ROUNDS; round++) {
    std::vector<fixed_lesson::applied> now = f.lesson.apply(f.left.findings);
    if (now.empty()) break;
    f.applied.insert(f.applied.end(), now.begin(), now.end());
    f.left = check_lesson(name, f.lesson.bytes(), options);
  }
  return f;
}

}  // namespace pilot::check
