// flow/labels.h: the labels met so far, and moving the program file to a line.
//
// A label line is a line whose first character other than blanks and tabs is "*"; the
// whole line is its name. A label becomes known only when execution or a search for a
// label first reads its line.
#ifndef PILOT_FLOW_LABELS_H
#define PILOT_FLOW_LABELS_H

#include <string>

#include "core/limits.h"
#include "core/state.h"

struct label_entry {
  std::string name;  // the whole label line, kept whole however long
  line_mark place;   // the label line, and where the line after it begins
};

// Offers a label line for registration. A line at or above the last label line registered
// has been read before and changes nothing; a new name already known reports error 4.
void note_label(const char* text, line_no line);

// The registered label of that name, or null.
const label_entry* find_label(const char* name);

// Moves the program so that the next line read is the one after the label: at once when the
// label is known, else by reading forward for it (fatal error 6 at the end of the file).
void get_to_label(const char* name);

// Moves the program so that the next line read is the one after a line read before (fatal
// error 7 when the file no longer has that line).
void get_to_line(line_mark place);

// Prints "<name cut or padded to 20> at line <n>" for every label, in order of registration.
void dump_labels();

// Forgets every label.
void clear_labels();

#endif  // PILOT_FLOW_LABELS_H
