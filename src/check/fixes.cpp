// src/check/fixes.cpp: fixes applied a line at a time as a check finds them, and the diff of
// what they changed.
#include "check/fixes.h"

#include <algorithm>

#include "base/byte_source.h"
#include "base/line_rules.h"
#include "check/fix_limit.h"
#include "check/survey.h"
#include "check/wording.h"
#include "sys/visible_text.h"

namespace pilot::check {

namespace {

// The lines of a lesson's bytes one after the other: each with its line end ("\n", "\r\n", or
// none for a last line without one).
class line_cursor {
 public:
  explicit line_cursor(std::string_view bytes) : bytes_(bytes) {}

  bool at_end() const { return at_ >= bytes_.size(); }
  size_t index() const { return index_; }  // of the line next() gives next
  size_t offset() const { return at_; }

  // The next line, its end included; false at the end of the bytes.
  bool next(std::string_view& line) {
    if (at_end()) return false;
    size_t feed = bytes_.find('\n', at_);
    size_t end = feed == std::string_view::npos ? bytes_.size() : feed + 1;
    line = bytes_.substr(at_, end - at_);
    at_ = end;
    index_++;
    return true;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
  size_t index_ = 0;
};

// A line's text and its end: "\r\n" only where a carriage return stands right before the feed.
std::string_view end_of(std::string_view line) {
  if (line.empty() || line.back() != '\n') return {};
  return line.size() >= 2 && line[line.size() - 2] == '\r' ? line.substr(line.size() - 2)
                                                           : line.substr(line.size() - 1);
}

size_t count_lines(std::string_view bytes) {
  size_t n = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  return !bytes.empty() && bytes.back() != '\n' ? n + 1 : n;
}

size_t mark_bytes(std::string_view bytes) {
  return bytes.size() >= BYTE_ORDER_MARK_BYTES &&
                 is_byte_order_mark(reinterpret_cast<const unsigned char*>(bytes.data()),
                                    BYTE_ORDER_MARK_BYTES)
             ? BYTE_ORDER_MARK_BYTES
             : 0;
}

// A safe fix found, as much of it as a round needs.
struct pending_fix {
  int column, end_column, char_column;
  rule_id rule;
  std::string text;
};

// A fix's place in its line's text: a byte offset and a count.
size_t fix_at(const pending_fix& f) { return static_cast<size_t>(f.column - 1); }
size_t fix_count(const pending_fix& f) { return static_cast<size_t>(f.end_column - f.column); }

}  // namespace

std::string describe_change(std::string_view old_text, std::string_view new_text) {
  if (new_text.find('\n') != std::string_view::npos) return "broke the line in two here";
  if (old_text.empty()) return "inserted " + quoted(new_text);
  if (new_text.empty()) return "removed " + quoted(old_text);
  return quoted(old_text) + " became " + quoted(new_text);
}

// One round: the findings of a check of the lesson come in order of their lines; the fixes of
// a line are applied when the findings of a later line come, or at the end, and the lines
// between are copied as they are.
class fixed_lesson::round : public finding_sink {
 public:
  round(fixed_lesson& owner, const std::string& bytes)
      : owner_(owner),
        bytes_(bytes),
        lines_(bytes),
        applied_before_(owner.applied_.size()),
        texts_before_(owner.texts_.size()) {}

  void take(finding& f) override {
    if (!f.has_fix || !f.fix.safe || f.fix.line < 1) return;
    if (static_cast<size_t>(f.fix.line) != line_) {
      apply_line();
      // A fix on a line already written (none is: a fix is on its finding's line) waits.
      if (static_cast<size_t>(f.fix.line) < lines_.index() + 1) return;
      line_ = static_cast<size_t>(f.fix.line);
    }
    pending_.push_back(pending_fix{f.fix.column, f.fix.end_column, f.fix.char_column, f.rule,
                                   std::move(f.fix.text)});
  }

  // The rest of the lesson after the last fix; whether any fix was applied.
  bool finish() {
    apply_line();
    next_.append(bytes_, lines_.offset(), std::string::npos);
    return !changed_.empty();
  }

  // Takes back the fixes the round recorded.
  void forget() {
    owner_.applied_.resize(applied_before_);
    owner_.texts_.resize(texts_before_);
  }

  std::string& next() { return next_; }
  // The lines of the lesson as it was (by index) that the round changed, and how many lines
  // each became.
  const std::vector<changed_line>& changed() const { return changed_; }

 private:
  // Applies the fixes of line `line_` and writes it, with the lines before it.
  void apply_line() {
    if (pending_.empty()) return;
    std::string_view line;
    size_t from = lines_.offset();
    while (lines_.index() + 1 < line_ && lines_.next(line)) {
    }
    next_.append(bytes_, from, lines_.offset() - from);
    std::vector<pending_fix> fixes = std::move(pending_);
    pending_.clear();
    if (lines_.index() + 1 != line_ || !lines_.next(line)) return;  // beyond the lesson
    std::string_view end = end_of(line);
    size_t mark = lines_.index() == 1 ? mark_bytes(line) : 0;  // columns do not count it
    std::string_view text = line.substr(mark, line.size() - mark - end.size());
    std::stable_sort(fixes.begin(), fixes.end(), [](const pending_fix& a, const pending_fix& b) {
      return a.column < b.column;
    });
    // The fixes kept: none overlaps the one before it, nor inserts where it does, nor takes
    // the line past the limit with those before it.
    std::vector<const pending_fix*> kept;
    std::string fixed;
    for (const pending_fix& f : fixes) {
      if (!kept.empty()) {
        const pending_fix& before = *kept.back();
        bool overlaps = f.column < before.end_column ||
                        (f.column == before.column && f.column == before.end_column);
        if (overlaps) continue;
      }
      if (static_cast<size_t>(f.end_column - 1) > text.size() || f.column < 1) continue;
      kept.push_back(&f);
      std::string tried = with_fixes(text, kept);
      if (!fix_fits(std::string_view(), 0, 0, tried)) {
        kept.pop_back();
        continue;
      }
      fixed = std::move(tried);
    }
    // Nor may the lesson grow past what the checker reads as a lesson: the fixes of the lines
    // after that wait, and find no room in the next round either.
    size_t rest = bytes_.size() - lines_.offset();
    if (!kept.empty() &&
        next_.size() + mark + fixed.size() + end.size() + rest > MAX_CHECKED_LESSON_BYTES) {
      kept.clear();
    }
    if (kept.empty()) {
      next_.append(line);
      return;
    }
    for (const pending_fix* f : kept) {
      std::string_view old_text = text.substr(fix_at(*f), fix_count(*f));
      applied_fix a;
      a.line = static_cast<line_no>(line_);
      a.column = f->column;
      a.char_column = f->char_column;
      a.rule = f->rule;
      a.text_at = owner_.texts_.size();
      a.old_size = static_cast<uint32_t>(old_text.size());
      a.new_size = static_cast<uint32_t>(f->text.size());
      owner_.texts_.append(old_text);
      owner_.texts_.append(f->text);
      owner_.applied_.push_back(a);
    }
    // A fix that breaks the line ends each new line as the line ends (with "\n" when it has
    // no end of its own); the last keeps the line's end.
    std::string inner = end.empty() ? std::string("\n") : std::string(end);
    next_.append(line.substr(0, mark));
    uint32_t count = 1;
    for (size_t at = 0;;) {
      size_t feed = fixed.find('\n', at);
      if (feed == std::string::npos) {
        next_.append(fixed, at, std::string::npos);
        break;
      }
      next_.append(fixed, at, feed - at);
      next_ += inner;
      count++;
      at = feed + 1;
    }
    next_.append(end);
    changed_.push_back(changed_line{static_cast<uint32_t>(lines_.index() - 1), count});
  }

  // The line's text with the fixes applied, from the last to the first so that the places of
  // those before stay as they were.
  static std::string with_fixes(std::string_view text,
                                const std::vector<const pending_fix*>& fixes) {
    std::string out(text);
    for (auto f = fixes.rbegin(); f != fixes.rend(); ++f) {
      out.replace(fix_at(**f), fix_count(**f), (*f)->text);
    }
    return out;
  }

  fixed_lesson& owner_;
  const std::string& bytes_;
  line_cursor lines_;
  size_t line_ = 0;  // the line of the pending fixes (from 1)
  std::vector<pending_fix> pending_;
  std::string next_;
  std::vector<changed_line> changed_;
  size_t applied_before_, texts_before_;
};

fixed_lesson::fixed_lesson(std::string original) : original_(std::move(original)) {}

std::string fixed_lesson::change_of(const applied_fix& a) const {
  std::string_view texts(texts_);
  return describe_change(texts.substr(a.text_at, a.old_size),
                         texts.substr(a.text_at + a.old_size, a.new_size));
}

// The round's changes, in the numbering of the lesson as it was, joined to those before: a
// line of the lesson as read that became several keeps one entry.
void fixed_lesson::keep_round(round& r) {
  const std::vector<changed_line> before = changes_;  // places are of the lesson as it was
  std::vector<changed_line> joined;
  joined.reserve(changes_.size() + r.changed().size());
  size_t i = 0;
  int64_t shift = 0;  // how many lines the changes before have added
  for (const changed_line& c : r.changed()) {
    while (i < before.size() && before[i].line + shift + before[i].count <= c.line) {
      shift += before[i].count - 1;
      joined.push_back(changes_[i++]);
    }
    if (i < before.size() && before[i].line + shift <= c.line) {
      changes_[i].count += c.count - 1;  // one of the lines it became, changed again
      continue;
    }
    joined.push_back(changed_line{static_cast<uint32_t>(c.line - shift), c.count});
  }
  joined.insert(joined.end(), changes_.begin() + static_cast<long>(i), changes_.end());
  changes_ = std::move(joined);
  current_ = std::move(r.next());
}

bool fixed_lesson::apply(const std::vector<finding>& findings) {
  round r(*this, bytes());
  for (const finding& f : findings) {
    finding copy = f;
    r.take(copy);
  }
  if (!r.finish()) return false;
  keep_round(r);
  return true;
}

bool fixed_lesson::check_and_apply(std::string_view name, const check_options& options) {
  round r(*this, bytes());
  memory_source source(bytes());
  std::string problem = check_source(name, source, options, r);
  if (!r.finish() || !problem.empty()) {
    r.forget();
    return false;
  }
  keep_round(r);
  return true;
}

std::string diff_header_name(std::string_view name) {
  bool quote = std::any_of(name.begin(), name.end(), [](char c) {
    unsigned char b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F || c == '"' || c == '\\';
  });
  if (!quote) {
    bool blank = name.find(' ') != std::string_view::npos;
    return std::string(name) + (blank ? "\t" : "");
  }
  std::string out = "\"";
  for (char c : name) {
    unsigned char b = static_cast<unsigned char>(c);
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (b < 0x20 || b == 0x7F) {
          out += '\\';
          out += static_cast<char>('0' + (b >> 6));
          out += static_cast<char>('0' + ((b >> 3) & 7));
          out += static_cast<char>('0' + (b & 7));
        } else {
          out += c;
        }
    }
  }
  return out + "\"\t";
}

void fixed_lesson::unified_diff(const diff_style& style,
                                const std::function<void(std::string_view)>& write) const {
  if (!changed()) return;
  std::string out;
  // A line of the diff: its sign, the line, and diff's mark when no line feed ends it. At a
  // terminal its control bytes are shown as \xNN, its line end left as it is.
  auto emit = [&](char sign, std::string_view line) {
    out += sign;
    std::string_view end = end_of(line);
    std::string_view text = line.substr(0, line.size() - end.size());
    if (style.terminal) {
      append_visible(out, text);
    } else {
      out.append(text);
    }
    out.append(end.empty() ? std::string_view("\n\\ No newline at end of file\n") : end);
  };
  std::string name = diff_header_name(style.name);
  if (style.terminal) name = visible(name);
  write("--- " + name + "\n+++ " + name + "\n");
  const size_t context = static_cast<size_t>(DIFF_CONTEXT_LINES);
  size_t total = count_lines(original_);
  line_cursor old_lines(original_), new_lines(current_);
  std::string_view line;
  int64_t shift = 0;  // lines the changes before the hunk added
  for (size_t k = 0; k < changes_.size();) {
    // A hunk: changes whose contexts meet, with the lines around them.
    size_t last = k;
    int64_t added = changes_[k].count - 1;
    while (last + 1 < changes_.size() &&
           changes_[last + 1].line <= changes_[last].line + 1 + 2 * context) {
      last++;
      added += changes_[last].count - 1;
    }
    size_t old_begin = changes_[k].line > context ? changes_[k].line - context : 0;
    size_t old_end = std::min(total, static_cast<size_t>(changes_[last].line) + 1 + context);
    size_t new_begin = static_cast<size_t>(static_cast<int64_t>(old_begin) + shift);
    size_t old_count = old_end - old_begin;
    size_t new_count = static_cast<size_t>(static_cast<int64_t>(old_count) + added);
    out = "@@ -" + std::to_string(old_begin + 1) + "," + std::to_string(old_count) + " +" +
          std::to_string(new_begin + 1) + "," + std::to_string(new_count) + " @@\n";
    while (old_lines.index() < old_begin && old_lines.next(line)) {
    }
    while (new_lines.index() < new_begin && new_lines.next(line)) {
    }
    size_t c = k;
    while (old_lines.index() < old_end) {
      if (c <= last && old_lines.index() == changes_[c].line) {
        // A stretch of changed lines: the old ones, then what they became.
        size_t run = c;
        while (run + 1 <= last && changes_[run + 1].line == changes_[run].line + 1) run++;
        size_t becomes = 0;
        for (size_t i = c; i <= run; i++) {
          old_lines.next(line);
          emit('-', line);
          becomes += changes_[i].count;
        }
        for (size_t i = 0; i < becomes; i++) {
          new_lines.next(line);
          emit('+', line);
        }
        c = run + 1;
        continue;
      }
      old_lines.next(line);
      new_lines.next(line);
      emit(' ', line);
    }
    write(out);
    shift += added;
    k = last + 1;
  }
}

std::string fixed_lesson::unified_diff(const std::string& name) const {
  std::string out;
  unified_diff(diff_style{name, false}, [&](std::string_view piece) { out.append(piece); });
  return out;
}

fixing fix_rounds(std::string_view name, std::string_view bytes, const check_options& options,
                  check_result first) {
  fixing f{fixed_lesson(std::string(bytes)), {}, std::move(first)};
  if (!f.lesson.apply(f.left.findings)) return f;
  for (int round = 1; round < MAX_FIX_ROUNDS; round++) {
    if (!f.lesson.check_and_apply(name, options)) break;
  }
  f.applied = f.lesson.applied();
  f.left = check_lesson(name, f.lesson.bytes(), options);
  return f;
}

}  // namespace pilot::check
