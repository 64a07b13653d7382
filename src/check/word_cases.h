// src/check/word_cases.h: the ways a learner may write a word: in lower case, capitalized, and
// in capitals. Letters are those of ASCII and the accented letters of Latin-1 (`é`, `Ä`, `ñ`)
// in UTF-8; a word with any other character outside ASCII has no forms the checker can write.
#ifndef PILOT_CHECK_WORD_CASES_H
#define PILOT_CHECK_WORD_CASES_H

#include <string>

namespace pilot::check {

struct word_forms {
  bool known = false;   // the word has a letter, and every letter of it can change case
  std::string lower;    // "paris"
  std::string capital;  // "Paris": its first letter in upper case, the rest in lower
  std::string upper;    // "PARIS"; empty when a letter has no single capital (`ß`, `ÿ`)
};

word_forms forms_of(const std::string& word);

}  // namespace pilot::check

#endif  // PILOT_CHECK_WORD_CASES_H
