// src/lang/tokens.h: tokens as the interpreter takes them, a word that is too long being
// fatal error 10.
#ifndef PILOT_LANG_TOKENS_H
#define PILOT_LANG_TOKENS_H

#include "base/scanner.h"
#include "state/run_state.h"

// The next token, or null: at the end of the text, or for a word of more than
// MAX_TOKEN_CHARS characters, after fatal error 10 with its first characters (the run is
// then stopped).
const char* take_token(run_state& run, scanner& s);

// As take_token, but a word that begins with ':' is never too long (see next_condition_token).
const char* take_condition_token(run_state& run, scanner& s);

#endif  // PILOT_LANG_TOKENS_H
