// expr/scanner.h: cuts an operand into tokens, one per call.
//
// A user sets scan_pos to 0 to start on a text, and pushes the last token back by setting
// scan_pos to token_start. The scanner never writes into the text it scans.
#ifndef PILOT_EXPR_SCANNER_H
#define PILOT_EXPR_SCANNER_H

// The next token of the text (the global `token`), or null when none is left. A word of
// more than MAX_TOKEN_CHARS characters ends the run with fatal error 10.
const char* next_token(const char* text);

// As next_token, but a word that begins with ':' is never too long: it is taken whole and
// its first MAX_TOKEN_CHARS characters stand for it. Conditions read the instruction's text
// behind their colon this way, so that text cannot end the run.
const char* next_condition_token(const char* text);

#endif  // PILOT_EXPR_SCANNER_H
