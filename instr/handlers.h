// instr/handlers.h: the instructions that type, compute, accept and match.
//
// Each takes the operand (the text behind the instruction letter, conditioner and colon
// included), evaluates the conditioner into cond_flag, and acts only when it holds.
#ifndef PILOT_INSTR_HANDLERS_H
#define PILOT_INSTR_HANDLERS_H

// T: prints its text with references replaced; also types continuation lines.
void do_type(char* operand);
// C: gives a variable a text ("$") or the value of an expression ("#").
void do_compute(char* operand);
// A: writes the prompt "> ", reads an answer and stores it in the variable named, if any.
void do_accept(char* operand);
// M: looks for keywords in the last answer; sets match_flag.
void do_match(char* operand);

// Forgets what was read ahead of standard input, as at the start of a run.
void reset_input();

// 1 when the keyword occurs in the text; an empty keyword never does.
int contains_text(const char* text, const char* keyword);

#endif  // PILOT_INSTR_HANDLERS_H
