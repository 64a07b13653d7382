// src/lang/tokens.h: tokens as the interpreter takes them, a word that is too long being
// fatal error 10.
#ifndef PILOT_LANG_TOKENS_H
#define PILOT_LANG_TOKENS_H

#include "base/scanner.h"
#include "state/run_state.h"

namespace pilot {

// Reports the scanner's too-long word as fatal error 10, when it has one; returns null.
const char* report_too_long(run_state& run, const scanner& s);

// The next token, or null: at the end of the text, or for a word of more than
// MAX_TOKEN_CHARS characters, after fatal error 10 with its first characters (the run is
// then stopped).
inline const char* take_token(run_state& run, scanner& s) {
  const char* token = next_token(s);
  return token != nullptr ? token : report_too_long(run, s);
}

// As take_token, but a word that begins with ':' is never too long (see next_condition_token).
inline const char* take_condition_token(run_state& run, scanner& s) {
  const char* token = next_condition_token(s);
  return token != nullptr ? token : report_too_long(run, s);
}

}  // namespace pilot

#endif  // PILOT_LANG_TOKENS_H
