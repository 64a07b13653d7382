// core/output.h: everything the interpreter prints goes through here, to standard output.
#ifndef PILOT_CORE_OUTPUT_H
#define PILOT_CORE_OUTPUT_H

#include <cstddef>
#include <cstdint>

// Prints are buffered; on a terminal every print is written out at once.
void out_bytes(const char* data, size_t count);
void out_text(const char* text);  // up to its terminator, printed as data
void out_char(char c);
void out_number(int64_t value);  // signed decimal
// The text left-aligned in exactly `width` columns: cut behind `width` bytes, else padded.
void out_padded(const char* text, int width);

// Writes out what is buffered. A write that fails ends the process: with status 1 and a
// message on standard error, since what the lesson printed is lost.
void out_flush();

// Chooses unbuffered writing when standard output is a terminal.
void out_init();

#endif  // PILOT_CORE_OUTPUT_H
