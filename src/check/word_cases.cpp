// src/check/word_cases.cpp: a word in lower case, capitalized and in capitals.
#include "check/word_cases.h"

#include "base/ascii_case.h"
#include "base/char_class.h"

namespace pilot::check {

namespace {

// The second byte of a two-byte UTF-8 sequence that begins with 0xC3: U+00C0 to U+00FF.
constexpr unsigned char LATIN1_LEAD = 0xC3;
bool latin1_upper(unsigned char c) { return c >= 0x80 && c <= 0x9E && c != 0x97; }  // not ×
bool latin1_lower(unsigned char c) { return c >= 0xA0 && c <= 0xBE && c != 0xB7; }  // not ÷
bool latin1_caseless(unsigned char c) { return c == 0x9F || c == 0xBF; }  // ß, ÿ: no one capital

enum class to { lower, upper };

// Appends the character at `word[i]` in the case asked for; false when it cannot be written
// so, or is no character the checker knows. `i` moves behind the character; `letter` tells
// whether it was a letter.
bool append_in_case(const std::string& word, size_t& i, to want, std::string& out, bool& letter) {
  unsigned char c = static_cast<unsigned char>(word[i]);
  letter = false;
  if (c < 0x80) {
    letter = is_ascii_letter(c);
    char ascii = static_cast<char>(c);
    out += want == to::lower ? ascii_lower(ascii) : ascii_upper(ascii);
    i++;
    return true;
  }
  if (c != LATIN1_LEAD || i + 1 >= word.size()) return false;
  unsigned char second = static_cast<unsigned char>(word[i + 1]);
  letter = latin1_upper(second) || latin1_lower(second) || latin1_caseless(second);
  if (!letter) return false;  // a sign such as `×`: the word is left alone
  i += 2;
  out += static_cast<char>(LATIN1_LEAD);
  if (latin1_caseless(second)) {
    if (want == to::upper) return false;
    out += static_cast<char>(second);
    return true;
  }
  bool is_upper = latin1_upper(second);
  if (want == to::lower && is_upper) second = static_cast<unsigned char>(second + 0x20);
  if (want == to::upper && !is_upper) second = static_cast<unsigned char>(second - 0x20);
  out += static_cast<char>(second);
  return true;
}

// The word with every letter in one case; false when some letter cannot be.
bool in_case(const std::string& word, to want, std::string& out, bool& any_letter) {
  out.clear();
  any_letter = false;
  for (size_t i = 0; i < word.size();) {
    bool letter = false;
    if (!append_in_case(word, i, want, out, letter)) return false;
    any_letter = any_letter || letter;
  }
  return true;
}

}  // namespace

word_forms forms_of(const std::string& word) {
  word_forms forms;
  bool letters = false;
  if (!in_case(word, to::lower, forms.lower, letters) || !letters) return forms;
  forms.known = true;
  bool ignored = false;
  if (!in_case(word, to::upper, forms.upper, ignored)) forms.upper.clear();
  // Capitalized: the first letter in upper case, everything else as in lower case.
  forms.capital.clear();
  bool first = true;
  for (size_t i = 0; i < forms.lower.size();) {
    bool letter = false;
    size_t at = i;
    std::string piece;
    if (!append_in_case(forms.lower, i, first ? to::upper : to::lower, piece, letter)) {
      // A first letter with no single capital (`ß`): the word stays as it is in lower case.
      piece.assign(forms.lower, at, i > at ? i - at : 1);
      if (i == at) i++;
      letter = true;
    }
    if (letter) first = false;
    forms.capital += piece;
  }
  return forms;
}

}  // namespace pilot::check
