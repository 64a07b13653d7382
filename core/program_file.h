// core/program_file.h: the one open program file, read a line at a time.
//
// A read yields at most MAX_LINE_CHARS characters up to and including a line feed, so a
// longer physical line arrives as several lines. A carriage return right before a line feed
// is dropped, a Ctrl-Z ends the file, and a NUL ends a line's text. Every reader of the
// program goes through read_program_line, so a line number names the same text all run.
#ifndef PILOT_CORE_PROGRAM_FILE_H
#define PILOT_CORE_PROGRAM_FILE_H

#include <cstdint>

#include "core/limits.h"
#include "core/state.h"

// Opens the file for reading; false when it cannot be opened or is a directory.
bool open_program_file(const char* path);
void close_program_file();

// Reads the next line into `line` (room for MAX_LINE_CHARS + 1), removes one trailing line
// feed and adds 1 to line_number. False at the end of the file, or after a read error.
bool read_program_line(char* line);

// Back to the first byte, as if just opened; line_number becomes 0.
void rewind_program();

// The place just behind the line read last.
line_mark current_mark();

// Goes to a place that current_mark gave earlier; false when that cannot be trusted
// because the file has changed since it was opened.
bool seek_to_mark(line_mark mark);

// Makes the next seek_to_mark look at the file again, however soon: called after every read
// from standard input, since the lesson may have been edited while that read waited.
void check_program_file_soon();

// Set when reading the program failed, with the error number; the run then ends unsound.
extern int program_read_error;

#endif  // PILOT_CORE_PROGRAM_FILE_H
