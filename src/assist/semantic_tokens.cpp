// src/assist/semantic_tokens.cpp: a kind for every byte of a line, then runs of one kind.
#include "assist/semantic_tokens.h"

#include <algorithm>
#include <set>
#include <string>

#include "base/byte_source.h"
#include "base/char_class.h"
#include "base/line_splitter.h"
#include "base/scanner.h"
#include "base/statement.h"
#include "check/first_token.h"

namespace pilot::assist {

namespace {

// Colours a lesson by giving every byte of a line a kind and then joining neighbours of one kind
// into tokens. Each line from the splitter is first marked by its statement: letter, condition,
// colon and body. The checker's mentions are then painted over that, so a variable inside a text
// cuts the text in two. Later marks replace earlier ones, which makes this order necessary. The
// runs that remain are turned from byte offsets into the editor's positions. One cursor moves
// through the mentions along with the lines, so both must come in the same order.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The kinds of one of pilot's lines, a byte at a time.
class line_kinds {
 public:
  // Keeps a reference to the line, which must outlive this object and stay unchanged. Only the
  // first `length` kinds are set, so at() must be asked for no index beyond them.
  explicit line_kinds(const source_line& line) : line_(line) {
    for (int i = 0; i < line.length; i++) kinds_[i] = token_kind::none;
  }
  void mark(int from, int to, token_kind kind) {
    // Clamped at both ends, so callers may pass a range that begins before this line or runs past
    // it.
    for (int i = std::max(from, 0); i < to && i < line_.length; i++) kinds_[i] = kind;
  }
  void mark(const char* from, const char* to, token_kind kind) {
    mark(static_cast<int>(from - line_.text), static_cast<int>(to - line_.text), kind);
  }
  token_kind at(int i) const { return kinds_[i]; }

  // Arithmetic, from the scanner's place on, up to `end` (an index of the line; -1: its end):
  // numbers (their digits), operators, parentheses; variables come from the mentions.
  void arithmetic(scanner& s, int end, bool as_condition) {
    const char* base = s.text;
    while (const char* t = as_condition ? next_condition_token(s) : next_token(s)) {
      // The scanner counts from its own text, which may begin in the middle of the line; the
      // distance between the two beginnings makes it an index of the line.
      int at = static_cast<int>(base + s.start - line_.text);
      if (end >= 0 && at >= end) break;
      char c = t[0];
      if (c == '(' || c == ')') {
        mark(at, at + 1, token_kind::paren);
      } else if (is_operator_char(static_cast<unsigned char>(c)) ||
                 is_relational_char(static_cast<unsigned char>(c))) {
        mark(at, at + static_cast<int>(std::char_traits<char>::length(t)), token_kind::operator_);
      } else if (is_digit(c)) {
        // Only the leading digits are coloured: "12abc" gives a number of length 2, and the rest
        // keeps no kind.
        int digits = 0;
        while (is_digit(t[digits])) digits++;
        mark(at, at + digits, token_kind::number);
      }
    }
  }

  void instruction(const statement& st) {
    const char* text = line_.text;
    mark(st.start, st.start + 1, token_kind::instruction);
    // Without a colon there is no body to read, so "T no colon" colours just its letter.
    if (!st.parts.has_colon) return;
    // The body begins right behind the colon, so one back is the colon itself. It also ends the
    // condition: arithmetic() stops at the first token that begins there.
    const char* colon = st.parts.text - 1;
    switch (st.parts.conditioner) {
      case conditioner_kind::yes:
      // Just the one letter is marked, so in "TYPE:x" the "PE" stays without a colour.
      case conditioner_kind::no: mark(st.operand, st.operand + 1, token_kind::conditioner); break;
      case conditioner_kind::relation: {
        scanner s{st.operand};
        arithmetic(s, static_cast<int>(colon - text), true);
        break;
      }
      case conditioner_kind::none: break;
    }
    mark(colon, colon + 1, token_kind::colon);
    const char* body = st.parts.text;
    const char* end = text + line_.length;
    switch (st.letter) {
      // The whole body is marked, variables included; their mentions are painted over it
      // afterwards.
      case 'T': mark(body, end, token_kind::text); break;
      case 'M': {
        scanner s{body};
        while (const char* t = next_token(s)) {
          // A comma standing alone stays uncoloured, while one that the scanner leaves on a word
          // is coloured with it: "Rome, rome" gives "Rome," and "rome".
          if (is_word_char(static_cast<unsigned char>(t[0])) && t[0] != ',')
            mark(body + s.start, body + s.pos, token_kind::text);
        }
        break;
      }
      case 'C': compute(body); break;
      // The blanks around the comment are left out: "E: the rest " marks "the rest". A body of
      // blanks alone leaves from equal to to, and nothing is marked.
      case 'E': {
        const char* from = body;
        while (from < end && is_blank(static_cast<unsigned char>(*from))) from++;
        const char* to = end;
        while (to > from && is_blank(static_cast<unsigned char>(to[-1]))) to--;
        mark(from, to, token_kind::comment);
        break;
      }
      default: break;  // A:, J:, U: name a variable or a label, from the mentions
    }
  }

  // C: $NAME = a text; C: #NAME = arithmetic.
  void compute(const char* body) {
    check::first_token first = check::read_first_token(body);
    if (!first.present || first.too_long || !is_sigil(static_cast<unsigned char>(first.text[0])))
      return;
    scanner s{body};
    // Scanning goes on behind the variable's name, so the next token has to be the "=". With
    // anything else there, the rest of the line stays uncoloured.
    s.pos = first.end;
    const char* equals = next_token(s);
    if (equals == nullptr || equals[0] != '=') return;
    mark(body + s.start, body + s.pos, token_kind::operator_);
    if (first.text[0] == '$') {
      // All that follows the "=" is text, blanks too. In "C: $LINE=$A, $B!" the mentions then
      // cover $A and $B, which leaves ", " and "!" as text.
      mark(body + s.pos, line_.text + line_.length, token_kind::text);
    } else {
      arithmetic(s, -1, false);
    }
  }

  void read() {
    statement st = read_statement(line_.text);
    const char* end = line_.text + line_.length;
    switch (st.kind) {
      case statement_kind::instruction: instruction(st); break;
      case statement_kind::remark: mark(st.start, end, token_kind::comment); break;
      case statement_kind::continuation:
        mark(st.start, st.start + 1, token_kind::colon);
        mark(st.start + 1, end, token_kind::text);
        break;
      default: break;  // a label line's name comes from the mentions
    }
  }

 private:
  const source_line& line_;
  token_kind kinds_[MAX_LINE_CHARS + 1];
};

}  // namespace

// Goes through the lesson piece by piece, since the splitter may cut a long line into several;
// `physical` and `column` tell where a piece belongs in the text.
std::vector<semantic_token> semantic_tokens(const lesson& l, position_encoding encoding) {
  std::vector<semantic_token> tokens;
  const std::vector<check::mention>& mentions = l.mentions();
  // A problem with the lesson as a whole empties the result only when there are no mentions
  // either.
  if (l.too_large() || (mentions.empty() && !l.checked().problem.empty())) return tokens;
  // Gathered before any line is coloured, because a label line may stand above the `U:` that makes
  // it a routine, as in "*SUB" followed by "U: *SUB".
  std::set<std::string> routines;
  for (const check::mention& m : mentions) {
    if (m.kind == check::mention_kind::use) routines.insert(m.name);
  }
  const std::string& text = l.text();
  memory_source source(text);
  line_splitter reader(source);
  source_line line;
  size_t next_mention = 0;
  while (reader.next(line)) {
    line_kinds kinds(line);
    kinds.read();
    // The names, where the checker's reading found them on this piece of the line.
    bool defines[MAX_LINE_CHARS + 1] = {};
    // Takes the mentions that begin before the end of this piece. One that begins further along
    // the same line waits for the next piece, and one left from an earlier line is taken and
    // skipped below.
    while (next_mention < mentions.size() &&
           (mentions[next_mention].line < line.physical ||
            (mentions[next_mention].line == line.physical &&
             mentions[next_mention].column < line.column + line.length))) {
      const check::mention& m = mentions[next_mention++];
      if (m.line != line.physical) continue;
      // Both columns count from the same line start, so their difference is an index into this
      // piece.
      int from = m.column - line.column;
      token_kind kind = !check::is_label_mention(m.kind) ? token_kind::variable
                        : routines.count(m.name) != 0    ? token_kind::routine
                                                         : token_kind::label;
      kinds.mark(from, from + m.length, kind);
      bool definition = m.kind == check::mention_kind::label_line || check::is_creation(m.kind);
      for (int i = std::max(from, 0); i < from + m.length && i < line.length; i++)
        defines[i] = definition;
    }
    // Runs of one kind, placed as the editor counts.
    size_t start = l.lines().offset_of_place(text, line.physical, line.column);
    // A run also ends where `defines` changes, so a definition never shares a token with a mere
    // use of the same kind.
    for (int i = 0; i < line.length;) {
      token_kind kind = kinds.at(i);
      int j = i + 1;
      while (j < line.length && kinds.at(j) == kind && defines[j] == defines[i]) j++;
      if (kind != token_kind::none) {
        text_position from = l.lines().position_of(text, start + static_cast<size_t>(i), encoding);
        text_position to = l.lines().position_of(text, start + static_cast<size_t>(j), encoding);
        // A lone "\r" ends a line for the editor but not for pilot, so a run can reach over two
        // editor lines; such a run gives no token, nor does one that comes to no units.
        if (to.line == from.line && to.character > from.character)
          tokens.push_back(semantic_token{from.line, from.character, to.character - from.character,
                                          kind, defines[i]});
      }
      i = j;
    }
  }
  return tokens;
}

}  // namespace pilot::assist
