// src/state/symbols.h: the table of every variable of a run.
//
// "$NAME" holds a text, "#NAME" a signed 16-bit number and its printable text; the sigil is
// part of the name. Records are created on first use and kept to the end of the run.
#ifndef PILOT_STATE_SYMBOLS_H
#define PILOT_STATE_SYMBOLS_H

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "base/limits.h"
#include "base/number.h"
#include "sys/same_bytes.h"

namespace pilot {

class output;

struct symbol {
  char name[MAX_NAME_CHARS + 1] = {};  // sigil included; never changes
  int16_t number = 0;                  // a "#" variable's value

  // A "$" value, or a "#" variable's printable form. The number's decimal form is written out
  // when the text is first asked for after set_number, not at every count of a loop that
  // never prints it. Good until the variable next changes.
  const char* text() const {
    if (text_owed_) write_out_number();
    return text_;
  }
  // Gives the variable the first `length` bytes of `bytes` (at most MAX_TEXT_CHARS) as its text.
  void set_text(const char* bytes, size_t length) {
    std::memcpy(text_, bytes, length);
    text_[length] = '\0';
    text_owed_ = false;
  }

 private:
  friend void set_number(symbol& v, int16_t value, const char* typed);
  void write_out_number() const {
    format_decimal(number, text_);
    text_owed_ = false;
  }
  mutable char text_[MAX_TEXT_CHARS + 1] = {};
  mutable bool text_owed_ = false;  // text_ is still to be written from number
};

// Gives a "#" variable its number and the text it prints: the number in decimal, or `typed`
// when given (an answer keeps its text as it was typed: "007", "-0", "70000").
inline void set_number(symbol& v, int16_t value, const char* typed = nullptr) {
  v.number = value;
  if (typed == nullptr) {
    v.text_owed_ = true;
    return;
  }
  v.set_text(typed, strnlen(typed, MAX_TEXT_CHARS));
}

class symbol_table {
 public:
  // The variable of that name, created (empty text, number 0) when it is new. The record
  // stays where it is for the rest of the run.
  symbol* insert(std::string_view name);
  symbol* insert(const char* name);

  // The variable of that name, or null. Creates nothing.
  symbol* find(std::string_view name) {
    if (last_ != nullptr && name.size() == last_length_ &&  // the variable named last
        same_bytes(name.data(), last_bytes_, name.size())) {
      return last_;
    }
    return find_in_table(name);
  }
  symbol* find(const char* name);

  // Prints "\t<name padded to 20> '<text>'" for every variable, in byte order of the names.
  void dump(output& out) const;

  // Calls `visit` with every variable, in byte order of the names (a debugger shows them).
  template <class Visit>
  void each(Visit&& visit) const {
    for (const auto& entry : table_) visit(entry.second);
  }

 private:
  // std::string compares as unsigned bytes, a prefix first: the order of the dump. A map
  // finds a name in O(log n) whatever order the variables were created in.
  std::map<std::string, symbol, std::less<>> table_;
  // The variable found or made last, and its name: a line mostly names one variable again
  // and again ("C: #N = #N + 1"), and a name held as text is matched without measuring it.
  const std::string* last_name_ = nullptr;
  symbol* last_ = nullptr;
  const char* last_bytes_ = nullptr;  // last_name_'s, which stay where they are with the entry
  size_t last_length_ = 0;
  void name_last(const std::string& name, symbol& v) {
    last_name_ = &name;
    last_ = &v;
    last_bytes_ = name.data();
    last_length_ = name.size();
  }

  bool is_last(const char* name) const;
  symbol* find_in_table(std::string_view name);
};

}  // namespace pilot

#endif  // PILOT_STATE_SYMBOLS_H
