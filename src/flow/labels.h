// src/flow/labels.h: registering label lines, and moving the program to a line.
//
// Every label and every open routine call remembers where the line after it begins, so a
// jump goes straight there. That gives the same lines and line numbers as rewinding and
// counting lines from the top, as long as the program is unchanged; once it may have
// changed, lines are counted again from the top (or read on) exactly so.
#ifndef PILOT_FLOW_LABELS_H
#define PILOT_FLOW_LABELS_H

#include "base/limits.h"
#include "io/program_reader.h"
#include "state/run_state.h"

namespace pilot {

// Offers a label line for registration: `text`, `length` bytes before its terminator. A line
// at or above the last label line registered has been read before and changes nothing; a new
// name already known reports error 4.
void note_label(run_state& run, const char* text, size_t length, line_no line);

// Moves the program so that the next line read is the one after the label: at once when the
// label is known, else by reading forward for it (fatal error 6 at the end of the program).
void get_to_label(run_state& run, const char* name);

// Moves the program so that the next line read is the one after a line read before (fatal
// error 7 when the program no longer has that line).
void get_to_line(run_state& run, line_mark place);

}  // namespace pilot

#endif  // PILOT_FLOW_LABELS_H
