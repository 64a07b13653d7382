// src/check/mentions.cpp: the labels and variables a lesson names, line by line.
#include "check/mentions.h"

#include "base/byte_source.h"
#include "base/char_class.h"
#include "base/line_splitter.h"
#include "base/relation_text.h"
#include "base/scanner.h"
#include "base/statement.h"
#include "check/first_token.h"
#include "check/survey.h"

namespace pilot::check {

namespace {

bool begins_with_sigil(const char* token) { return is_sigil(static_cast<unsigned char>(token[0])); }

class mention_finder {
 public:
  explicit mention_finder(std::vector<mention>& out) : out_(out) {}

  void take(const source_line& line) {
    line_ = &line;
    statement st = read_statement(line.text);
    switch (st.kind) {
      case statement_kind::label: add(mention_kind::label_line, line.text, line.text); break;
      case statement_kind::continuation: references(st.start + 1); break;
      case statement_kind::instruction: instruction(st); break;
      default: break;
    }
  }

 private:
  void add(mention_kind kind, std::string name, const char* at) {
    mention m;
    m.kind = kind;
    m.line = line_->physical;
    m.column = line_->column + static_cast<int>(at - line_->text);
    size_t blanks = 0;
    if (is_label_mention(kind)) {
      while (blanks < name.size() && is_blank(static_cast<unsigned char>(name[blanks]))) blanks++;
    }
    m.column += static_cast<int>(blanks);
    m.length = static_cast<int>(name.size() - blanks);
    if (m.length == 0) return;  // "J:" names the empty label: there is nothing to point at
    m.name = std::move(name);
    out_.push_back(std::move(m));
  }

  void instruction(const statement& st) {
    if (st.parts.conditioner == conditioner_kind::relation) condition(st.operand);
    const char* text = st.parts.text;
    switch (st.letter) {
      case 'T': references(text); break;
      case 'M': keywords(text); break;
      case 'A': target(mention_kind::accept_target, text); break;
      case 'C': compute(text); break;
      case 'J':
      case 'U': {
        const char* name = jump_label_name(text);
        add(st.letter == 'J' ? mention_kind::jump : mention_kind::use, name, name);
        break;
      }
      default: break;
    }
  }

  // The references of a text pilot expands: a sigil and the name characters behind it.
  void references(const char* text) {
    for (const char* p = text; !is_end_char(static_cast<unsigned char>(*p));) {
      if (!is_sigil(static_cast<unsigned char>(*p))) {
        p++;
        continue;
      }
      const char* name = p++;
      while (is_name_char(static_cast<unsigned char>(*p))) p++;
      size_t length = static_cast<size_t>(p - name);
      if (length <= static_cast<size_t>(MAX_NAME_CHARS))
        add(mention_kind::reference, std::string(name, length), name);
    }
  }

  // Every token from the scanner's place on that begins with a sigil.
  void sigil_tokens(scanner& s, const char* text) {
    while (const char* t = next_token(s)) {
      if (begins_with_sigil(t)) add(mention_kind::reference, t, text + s.start);
    }
  }

  void keywords(const char* text) {
    scanner s{text};
    sigil_tokens(s, text);
  }

  // The variable of an A: or C:: its first token, when it begins with a sigil.
  first_token target(mention_kind kind, const char* text) {
    first_token first = read_first_token(text);
    if (!first.present || first.too_long || !begins_with_sigil(first.text.c_str())) {
      first.present = false;
      return first;
    }
    add(kind, first.text, text + first.at);
    return first;
  }

  // C: $NAME = a text to expand; C: #NAME = an expression.
  void compute(const char* text) {
    first_token first = target(mention_kind::compute_target, text);
    if (!first.present) return;
    scanner s{text};
    s.pos = first.end;
    const char* equals = next_token(s);
    if (equals == nullptr || equals[0] != '=') return;
    if (first.text[0] == '$') {
      references(text + s.pos);
    } else {
      sigil_tokens(s, text);
    }
  }

  // The variables of a condition in parentheses, as far as pilot reads it: up to the token
  // that ended its left side when it has no operator, up to the ":" behind its right side.
  void condition(const char* operand) {
    relation_split split;
    split_relation_text(operand, split);
    int end = split.op_at < 0 ? split.left_end_at : split.right_end_at;
    scanner s{operand};
    while (const char* t = next_condition_token(s)) {
      if (end >= 0 && s.start >= end) break;
      if (begins_with_sigil(t)) add(mention_kind::reference, t, operand + s.start);
    }
  }

  std::vector<mention>& out_;
  const source_line* line_ = nullptr;
};

}  // namespace

std::vector<mention> find_mentions(std::string_view bytes) {
  std::vector<mention> found;
  memory_source source(bytes);
  line_splitter reader(source);
  mention_finder finder(found);
  source_line line;
  uint64_t physical_length = 0;
  std::string problem;
  while (reader.next(line)) {
    if (!line_is_readable(line, physical_length, problem)) return {};
    finder.take(line);
  }
  return found;
}

}  // namespace pilot::check
