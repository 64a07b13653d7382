// src/check/condition_joiner.cpp: AND, OR and NOT found in a conditioner, and turned into lines.
#include "check/condition_joiner.h"

#include <vector>

#include "base/char_class.h"
#include "base/scanner.h"
#include "check/wording.h"

namespace pilot::check {

namespace {

joiner_kind kind_of(const std::string& word) {
  std::string upper = ascii_upper(word);
  if (upper == "AND" || word.find("&&") != std::string::npos) return joiner_kind::both;
  if (upper == "OR" || word.find("||") != std::string::npos) return joiner_kind::either;
  if (upper == "NOT") return joiner_kind::negate;
  return joiner_kind::none;
}

// The text without blanks and parentheses around it.
std::string bare(std::string text) {
  auto outer = [](char c) {
    return is_blank(static_cast<unsigned char>(c)) || c == '(' || c == ')';
  };
  size_t from = 0, to = text.size();
  while (from < to && outer(text[from])) from++;
  while (to > from && outer(text[to - 1])) to--;
  // A parenthesis kept inside must still be matched: "(#A + 1) * 2" loses none of its own.
  std::string inner = text.substr(from, to - from);
  int open = 0;
  for (char c : inner) open += c == '(' ? 1 : c == ')' ? -1 : 0;
  while (open > 0 && from > 0 && text[from - 1] == '(') from--, open--;
  while (open < 0 && to < text.size() && text[to] == ')') to++, open++;
  return text.substr(from, to - from);
}

bool is_yes_no(const std::string& c) { return c == "Y" || c == "N"; }

// A conditioner as written after the letter: "Y", "N", or a condition in parentheses.
std::string conditioner(const std::string& c) { return is_yes_no(c) ? c : "(" + c + ")"; }

}  // namespace

condition_joiner find_condition_joiner(const statement& st) {
  condition_joiner found;
  if (st.kind != statement_kind::instruction || !st.parts.has_colon ||
      st.parts.conditioner == conditioner_kind::none) {
    return found;
  }
  const char* colon = st.parts.text - 1;
  if (st.parts.conditioner != conditioner_kind::relation && colon == st.operand + 1) {
    return found;  // "TY:": nothing between the Y and its colon
  }
  std::string head(st.operand, static_cast<size_t>(colon - st.operand));
  scanner s{head.c_str()};
  s.pos = st.parts.conditioner == conditioner_kind::relation ? 0 : 1;  // past a Y or N
  while (const char* t = next_token(s)) {
    joiner_kind kind = kind_of(t);
    if (kind == joiner_kind::none) continue;
    found.kind = kind;
    found.word = t;
    found.at = s.start;
    found.end = s.pos;
    return found;
  }
  return found;
}

std::string opposite_condition(const std::string& condition) {
  if (condition == "Y") return "N";
  if (condition == "N") return "Y";
  scanner s{condition.c_str()};
  int depth = 0;
  while (const char* t = next_token(s)) {
    if (t[0] == '(') depth++;
    if (t[0] == ')') depth--;
    if (depth != 0 || !is_relational_char(static_cast<unsigned char>(t[0]))) continue;
    std::string op = t;
    static const char* const pairs[][2] = {{"=", "<>"}, {"<>", "="}, {"<", ">="},  {">", "<="},
                                           {"<=", ">"}, {">=", "<"}, {"=<", "<>"}, {"=>", "<>"}};
    for (const auto& pair : pairs) {
      if (op == pair[0]) {
        return condition.substr(0, static_cast<size_t>(s.start)) + pair[1] +
               condition.substr(static_cast<size_t>(s.pos));
      }
    }
    return {};
  }
  return condition.empty() ? std::string() : condition + " = 0";  // a value tested for not 0
}

std::vector<std::string> lines_without_joiner(const statement& st, const condition_joiner& j,
                                              const std::string& label) {
  const char* colon = st.parts.text - 1;
  std::string head(st.operand, static_cast<size_t>(colon - st.operand));
  std::string first = bare(head.substr(0, static_cast<size_t>(j.at)));
  std::string second = bare(head.substr(static_cast<size_t>(j.end)));
  std::string letter(1, *st.start);
  std::string rest = st.parts.text;
  if (j.kind == joiner_kind::negate) {
    // "NOT" stands first: the condition after it is the one to turn round.
    std::string turned = first.empty() ? opposite_condition(second) : std::string();
    if (turned.empty()) return {};
    return {letter + conditioner(turned) + ":" + rest};
  }
  if (first.empty() || second.empty()) return {};
  if (j.kind == joiner_kind::either) {
    return {letter + conditioner(first) + ":" + rest, letter + conditioner(second) + ":" + rest};
  }
  std::string skip = opposite_condition(first);
  if (skip.empty()) return {};
  return {"J" + conditioner(skip) + ": " + label, letter + conditioner(second) + ":" + rest, label};
}

}  // namespace pilot::check
