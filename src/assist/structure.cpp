// src/assist/structure.cpp: blocks, lenses and hints from one reading of the lines and the
// mentions.
#include "assist/structure.h"

#include <map>

#include "base/byte_source.h"
#include "base/line_splitter.h"
#include "base/statement.h"
#include "check/wording.h"

namespace pilot::assist {

namespace {

// A line as these answers need it: where it is, what it is, and where its text begins.
struct read_line {
  line_no physical = 0;
  size_t offset = 0;  // of the piece's first byte in the lesson
  statement_kind kind = statement_kind::empty;
  char letter = '\0';
  conditioner_kind conditioner = conditioner_kind::none;
  int text_at = -1;         // the index of the instruction's text, behind its colon; -1 without
  bool first_piece = true;  // the start of its editor's line, not the rest of a long one
};

std::vector<read_line> read_lines(const lesson& l) {
  std::vector<read_line> lines;
  if (l.too_large()) return lines;
  memory_source source(l.text());
  line_splitter reader(source);
  source_line line;
  while (reader.next(line)) {
    statement st = read_statement(line.text);
    read_line r;
    r.physical = line.physical;
    r.offset = l.lines().offset_of_place(l.text(), line.physical, line.column);
    r.kind = st.kind;
    r.letter = st.letter;
    r.first_piece = line.column == 1;
    if (st.kind == statement_kind::instruction && st.parts.has_colon) {
      r.conditioner = st.parts.conditioner;
      r.text_at = static_cast<int>(st.parts.text - line.text);
    }
    lines.push_back(r);
  }
  return lines;
}

int64_t editor_line(const lesson& l, size_t offset) {
  return l.lines().position_of(l.text(), offset, position_encoding::utf16).line;
}

// The editor's last line that holds text: a line feed at the end begins no line of its own.
int64_t last_line(const lesson& l) {
  size_t end = l.text().size();
  while (end > 0 && (l.text()[end - 1] == '\n' || l.text()[end - 1] == '\r')) end--;
  return editor_line(l, end);
}

struct reach {
  int jumps = 0;
  int calls = 0;
  line_no first = 0;  // the first label line of the name
};

std::map<std::string, reach> label_reach(const lesson& l) {
  std::map<std::string, reach> out;
  for (const check::mention& m : l.mentions()) {
    reach& r = out[m.name];
    if (m.kind == check::mention_kind::jump) r.jumps++;
    if (m.kind == check::mention_kind::use) r.calls++;
    if (m.kind == check::mention_kind::label_line && r.first == 0) r.first = m.line;
  }
  return out;
}

}  // namespace

std::vector<folding_range> folding_ranges(const lesson& l) {
  std::vector<folding_range> ranges;
  std::vector<read_line> lines = read_lines(l);
  int64_t last = last_line(l);
  // Each labelled block, up to the line before the next label line.
  std::vector<int64_t> labels;
  for (const read_line& r : lines) {
    if (r.kind == statement_kind::label && r.first_piece)
      labels.push_back(editor_line(l, r.offset));
  }
  for (size_t i = 0; i < labels.size(); i++) {
    int64_t end = i + 1 < labels.size() ? labels[i + 1] - 1 : last;
    if (end > labels[i]) ranges.push_back(folding_range{labels[i], end, false});
  }
  // Runs of two remarks or more.
  for (size_t i = 0; i < lines.size();) {
    if (lines[i].kind != statement_kind::remark || !lines[i].first_piece) {
      i++;
      continue;
    }
    size_t j = i + 1;
    while (j < lines.size() && (!lines[j].first_piece || lines[j].kind == statement_kind::remark))
      j++;
    int64_t from = editor_line(l, lines[i].offset), to = editor_line(l, lines[j - 1].offset);
    if (to > from) ranges.push_back(folding_range{from, to, true});
    i = j;
  }
  return ranges;
}

std::vector<code_lens> code_lenses(const lesson& l, position_encoding encoding) {
  std::vector<code_lens> lenses;
  if (l.too_large()) return lenses;
  lenses.push_back(code_lens{text_range{}, "Run this lesson", RUN_LESSON_COMMAND});
  std::map<std::string, reach> reached = label_reach(l);
  for (const check::mention& m : l.mentions()) {
    if (m.kind != check::mention_kind::label_line) continue;
    const reach& r = reached[m.name];
    std::string title;
    if (r.first != m.line) {
      title = "named before, on line " + std::to_string(r.first) + ": no jump reaches this line";
    } else if (r.jumps == 0 && r.calls == 0) {
      title = "nothing jumps here";
    } else {
      if (r.calls > 0) title = check::counted(r.calls, "call", "calls");
      if (r.jumps > 0)
        title += (title.empty() ? "" : ", ") + check::counted(r.jumps, "jump", "jumps");
    }
    size_t start = l.lines().offset_of_place(l.text(), m.line, 1);
    text_position at = l.lines().position_of(l.text(), start, encoding);
    lenses.push_back(code_lens{text_range{at, at}, title, ""});
  }
  return lenses;
}

std::vector<inlay_hint> inlay_hints(const lesson& l, const text_range& range,
                                    position_encoding encoding) {
  std::vector<inlay_hint> hints;
  std::vector<read_line> lines = read_lines(l);
  std::map<std::string, reach> reached = label_reach(l);
  std::map<line_no, const check::mention*> jumps;  // the J: or U: of each line
  for (const check::mention& m : l.mentions()) {
    if (m.kind == check::mention_kind::jump || m.kind == check::mention_kind::use)
      jumps[m.line] = &m;
  }
  const std::string& text = l.text();
  line_no last_match = 0;  // the M: the lines below test, until a label line
  for (const read_line& r : lines) {
    if (r.kind == statement_kind::label) last_match = 0;
    int64_t line = editor_line(l, r.offset);
    bool shown = line >= range.start.line && line <= range.end.line;
    bool tests = r.conditioner == conditioner_kind::yes || r.conditioner == conditioner_kind::no;
    if (shown && tests && last_match != 0) {
      hints.push_back(inlay_hint{
          l.lines().position_of(text, r.offset + static_cast<size_t>(r.text_at), encoding),
          "M: line " + std::to_string(last_match)});
    }
    if (r.kind == statement_kind::instruction && r.letter == 'M' && r.first_piece)
      last_match = r.physical;
    auto jump = jumps.find(r.physical);
    if (shown && r.first_piece && jump != jumps.end() && (r.letter == 'J' || r.letter == 'U')) {
      const reach& target = reached[jump->second->name];
      if (target.first != 0) {
        size_t end = l.lines().line_end(text, static_cast<size_t>(line));
        hints.push_back(inlay_hint{l.lines().position_of(text, end, encoding),
                                   "line " + std::to_string(target.first)});
      }
    }
  }
  return hints;
}

}  // namespace pilot::assist
