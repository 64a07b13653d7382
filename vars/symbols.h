// vars/symbols.h: the table of every variable of a run.
//
// "$NAME" holds a text, "#NAME" a signed 16-bit number and its printable text; the sigil is
// part of the name. Records are created on first use and kept to the end of the run.
#ifndef PILOT_VARS_SYMBOLS_H
#define PILOT_VARS_SYMBOLS_H

#include <cstdint>

#include "core/limits.h"

struct symbol {
  char name[MAX_NAME_CHARS + 1];  // sigil included; never changes
  char text[MAX_TEXT_CHARS + 1];  // a "$" value, or a "#" variable's printable form
  int16_t number;                 // a "#" variable's value
};

extern symbol* last_symbol;  // the record insert_symbol found or created last

// Finds the variable of that name or creates it (empty text, number 0); sets last_symbol.
symbol* insert_symbol(const char* name);

// The variable of that name, or null. Creates nothing.
symbol* find_symbol(const char* name);

// Prints "\t<name padded to 20> '<text>'" for every variable, in byte order of the names.
void dump_symbols();

// Forgets every variable.
void clear_symbols();

#endif  // PILOT_VARS_SYMBOLS_H
