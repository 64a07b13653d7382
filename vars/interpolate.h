// vars/interpolate.h: replaces variable references in a text by the variables' texts.
#ifndef PILOT_VARS_INTERPOLATE_H
#define PILOT_VARS_INTERPOLATE_H

#include <string>

// A reference is "$" or "#" and the longest run of letters, digits and "_" behind it. The
// text ends at its first line feed or carriage return. On success `expanded` holds the
// whole expansion and the result is 0; a reference to no variable reports error 11 and
// gives 1, `expanded` then being of no use.
int interpolate(const char* text, std::string& expanded);

#endif  // PILOT_VARS_INTERPOLATE_H
