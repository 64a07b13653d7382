// src/check/expression_walk.cpp: the evaluator's reading of an expression, step for step.
#include "check/expression_walk.h"

#include <algorithm>
#include <cstring>

#include "base/char_class.h"
#include "base/errors.h"
#include "base/number.h"

namespace pilot::check {

namespace {

constexpr size_t TREE_NODES_AT_FIRST = 16;  // most expressions need no more: one allocation

// A value as far as it is known (variables are not), and the node of the tree it is.
struct value {
  bool known = true;
  int16_t number = 0;
  int node = -1;
};

value unknown(int node = -1) { return value{false, 0, node}; }

bool is_single(const char* t, char c) { return t[0] == c && t[1] == '\0'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

class walker {
 public:
  walker(scanner& s, const variable_oracle* variables, bool with_tree, expression_walk& out)
      : s_(s), variables_(variables), with_tree_(with_tree), out_(out) {}

  value expression() {
    value v = sum();
    out_.root = v.node;
    const char* t = take();
    if (t == nullptr) return v;
    return latched(ERR_PARENTHESIS, s_.start, t);  // a token left over
  }

 private:
  // A token, or null; a word that is too long ends the run.
  const char* take() {
    if (out_.fatal != 0) return nullptr;
    const char* t = next_token(s_);
    if (t == nullptr && s_.too_long) stop(ERR_NAME_TOO_LONG, s_.start, s_.token);
    return t;
  }

  void stop(int code, int at, const char* token) {
    if (out_.fatal != 0) return;
    out_.fatal = code;
    out_.fatal_at = at;
    out_.fatal_token = token != nullptr ? token : "";
  }

  value latched(int code, int at, const char* token) {
    if (out_.errors++ != 0 || out_.fatal != 0) return value{true, 0};
    out_.error = code;
    out_.error_at = at;
    out_.error_token = token != nullptr ? token : "";
    return value{true, 1};
  }

  value sum() {
    value v = term();
    for (;;) {
      const char* t = take();
      if (t == nullptr) return v;
      if (is_single(t, '+') || is_single(t, '-')) {
        bool plus = t[0] == '+';
        value w = term();
        int node = join(plus ? expr_op::add : expr_op::subtract, v, w);
        if (!v.known || !w.known) {
          v = unknown(node);
        } else {
          v = value{true, wrap16(plus ? v.number + w.number : v.number - w.number), node};
        }
      } else {
        push_back(s_);
        return v;
      }
    }
  }

  value term() {
    value v = factor();
    for (;;) {
      const char* t = take();
      if (t == nullptr) return v;
      if (is_single(t, '*')) {
        value w = factor();
        int node = join(expr_op::multiply, v, w);
        v = v.known && w.known ? value{true, wrap16(v.number * w.number), node} : unknown(node);
      } else if (is_single(t, '/')) {
        int divisor_at = s_.pos;
        while (is_blank(char_at(s_.text, divisor_at))) divisor_at++;
        value d = factor();
        if (d.known && d.number == 0) {
          if (out_.errors == 0) {
            out_.errors++;
            stop(ERR_DIVIDE_BY_ZERO, divisor_at, nullptr);
            return value{true, 0};
          }
          out_.errors++;  // an earlier error of the line already voids the value
          return value{true, 0};
        }
        // An unknown divisor is taken as not 0, as it normally is.
        int node = join(expr_op::divide, v, d);
        v = v.known && d.known ? value{true, wrap16(v.number / d.number), node} : unknown(node);
      } else {
        push_back(s_);
        return v;
      }
    }
  }

  value factor() {
    const char* t = take();
    if (t == nullptr)
      return out_.fatal != 0 ? value{} : latched(ERR_BAD_EXPRESSION, s_.start, nullptr);
    int at = s_.start;
    switch (t[0]) {
      case '(': {
        value v = sum();
        const char* closing = take();
        if (closing == nullptr) {
          return out_.fatal != 0 ? value{} : latched(ERR_PARENTHESIS, at, "(");
        }
        if (closing[0] != ')') return latched(ERR_BAD_EXPRESSION, s_.start, closing);
        if (v.node >= 0) {
          expr_node& group = out_.nodes[static_cast<size_t>(v.node)];
          group.at = at;
          group.end = s_.pos;
          group.grouped = true;
        }
        return v;
      }
      case '$': return latched(ERR_STRING_IN_NUMERIC, at, t);
      case '#': {
        out_.variables.push_back(variable_use{t, at});
        if (variables_ != nullptr && !variables_->is_created(t)) {
          return latched(ERR_UNDEFINED_VARIABLE, at, t);
        }
        if (!with_tree_) return unknown();
        expr_node leaf;
        leaf.op = expr_op::variable;
        // A token holds at most MAX_TOKEN_CHARS characters, as the name does.
        std::memcpy(leaf.name, t, std::min(std::strlen(t), sizeof leaf.name - 1));
        return unknown(add_node(std::move(leaf), at, s_.pos));
      }
      case '-': {
        // Unary minus negates the very next token, read as a number.
        const char* operand = take();
        if (operand == nullptr) {
          return out_.fatal != 0 ? value{} : latched(ERR_BAD_EXPRESSION, s_.start, nullptr);
        }
        int16_t number = wrap16(-token_number(operand));
        note_word(operand, s_.start, number, at);
        return value{true, number, number_node(number, at)};
      }
      default: {
        int16_t number = token_number(t);
        note_word(t, at, number, -1);
        return value{true, number, number_node(number, at)};
      }
    }
  }

  int add_node(expr_node node, int at, int end) {
    if (!with_tree_) return -1;
    node.at = at;
    node.end = end;
    out_.nodes.push_back(std::move(node));
    return static_cast<int>(out_.nodes.size()) - 1;
  }

  int number_node(int16_t number, int at) {
    expr_node leaf;
    leaf.value = number;
    return add_node(std::move(leaf), at, s_.pos);
  }

  // The node of an operation on two values; -1 when either has none (after an error).
  int join(expr_op op, const value& a, const value& b) {
    if (a.node < 0 || b.node < 0) return -1;
    expr_node node;
    node.op = op;
    node.left = a.node;
    node.right = b.node;
    int at = out_.nodes[static_cast<size_t>(a.node)].at;
    int end = out_.nodes[static_cast<size_t>(b.node)].end;
    return add_node(std::move(node), at, end);
  }

  // A word read as a number that is not one, or a variable behind a minus (at `minus_at`).
  void note_word(const char* t, int at, int16_t number, int minus_at) {
    unsigned char first = static_cast<unsigned char>(t[0]);
    if (minus_at >= 0 && is_sigil(first)) {
      out_.quiet.push_back(quiet_point{quiet_kind::minus_variable, at, t, number, minus_at});
      return;
    }
    if (!is_word_char(first)) return;  // an operator read as 0: the errors that follow tell
    size_t digits = 0;
    while (is_digit(t[digits])) digits++;
    if (t[digits] != '\0') {
      out_.quiet.push_back(quiet_point{quiet_kind::not_a_number, at, t, number});
      return;
    }
    // Beyond 16 bits: more than 5 digits past leading zeros, or a value out of range.
    size_t zeros = 0;
    while (zeros + 1 < digits && t[zeros] == '0') zeros++;
    int64_t exact = 0;
    for (size_t i = zeros; i < digits && i < zeros + 6; i++) exact = exact * 10 + (t[i] - '0');
    int64_t limit = minus_at >= 0 ? -static_cast<int64_t>(INT16_MIN) : INT16_MAX;
    if (digits - zeros > 5 || exact > limit) {
      out_.quiet.push_back(
          quiet_point{quiet_kind::too_large, minus_at >= 0 ? minus_at : at, t, number, minus_at});
    }
  }

  scanner& s_;
  const variable_oracle* variables_;
  bool with_tree_;
  expression_walk& out_;
};

}  // namespace

expression_walk walk_expression(scanner& s, const variable_oracle* variables, bool with_tree) {
  expression_walk out;
  if (with_tree) out.nodes.reserve(TREE_NODES_AT_FIRST);
  walker w(s, variables, with_tree, out);
  value v = w.expression();
  out.value_known = v.known && out.errors == 0 && out.fatal == 0;
  out.value = out.value_known ? v.number : 0;
  if (out.errors != 0 || out.fatal != 0) {  // a tree of an expression pilot cannot work out
    out.root = -1;
    out.nodes.clear();
  }
  return out;
}

}  // namespace pilot::check
