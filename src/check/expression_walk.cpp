// src/check/expression_walk.cpp: the evaluator's reading of an expression, step for step.
#include "check/expression_walk.h"

#include "base/char_class.h"
#include "base/errors.h"
#include "base/number.h"

namespace pilot::check {

namespace {

// A value as far as it is known: variables are not.
struct value {
  bool known = true;
  int16_t number = 0;
};

value unknown() { return value{false, 0}; }

bool is_single(const char* t, char c) { return t[0] == c && t[1] == '\0'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

class walker {
 public:
  walker(scanner& s, const variable_oracle* variables, expression_walk& out)
      : s_(s), variables_(variables), out_(out) {}

  value expression() {
    value v = sum();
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
        if (!v.known || !w.known) {
          v = unknown();
        } else {
          v.number = wrap16(plus ? v.number + w.number : v.number - w.number);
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
        v = v.known && w.known ? value{true, wrap16(v.number * w.number)} : unknown();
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
        v = v.known && d.known ? value{true, wrap16(v.number / d.number)} : unknown();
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
        return v;
      }
      case '$': return latched(ERR_STRING_IN_NUMERIC, at, t);
      case '#': {
        out_.variables.push_back(variable_use{t, at});
        if (variables_ != nullptr && !variables_->is_created(t)) {
          return latched(ERR_UNDEFINED_VARIABLE, at, t);
        }
        return unknown();
      }
      case '-': {
        // Unary minus negates the very next token, read as a number.
        const char* operand = take();
        if (operand == nullptr) {
          return out_.fatal != 0 ? value{} : latched(ERR_BAD_EXPRESSION, s_.start, nullptr);
        }
        int16_t number = wrap16(-token_number(operand));
        note_word(operand, s_.start, number, true);
        return value{true, number};
      }
      default: {
        int16_t number = token_number(t);
        note_word(t, at, number, false);
        return value{true, number};
      }
    }
  }

  // A word read as a number that is not one, or a variable behind a minus.
  void note_word(const char* t, int at, int16_t number, bool after_minus) {
    unsigned char first = static_cast<unsigned char>(t[0]);
    if (after_minus && is_sigil(first)) {
      out_.quiet.push_back(quiet_point{quiet_kind::minus_variable, at, t, number});
      return;
    }
    if (!is_word_char(first)) return;  // an operator read as 0: the errors that follow tell
    size_t digits = 0;
    while (is_digit(t[digits])) digits++;
    if (t[digits] != '\0') {
      out_.quiet.push_back(quiet_point{quiet_kind::not_a_number, at, t, number});
    }
  }

  scanner& s_;
  const variable_oracle* variables_;
  expression_walk& out_;
};

}  // namespace

expression_walk walk_expression(scanner& s, const variable_oracle* variables) {
  expression_walk out;
  walker w(s, variables, out);
  value v = w.expression();
  out.value_known = v.known && out.errors == 0 && out.fatal == 0;
  out.value = out.value_known ? v.number : 0;
  return out;
}

}  // namespace pilot::check
