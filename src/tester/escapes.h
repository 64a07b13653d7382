// src/tester/escapes.h: how a scenario file writes bytes that an editor would hide or lose.
//
// In a scenario file a backslash begins an escape: \\ a backslash, \s a blank, \t a tab,
// \r a carriage return, \n a line feed, \xNN the byte with the hex value NN; on a line of the
// output, a backslash that ends it means "no line feed after this line". Every other byte stands
// for itself. The encoders write bytes back in this form, so what a report shows can be copied into
// a scenario file as it is.
#ifndef PILOT_TESTER_ESCAPES_H
#define PILOT_TESTER_ESCAPES_H

#include <string>
#include <string_view>

namespace pilot::tester {

// Decodes the escapes of `text` (one line, without its line end) into `into`. With
// `line_end_escape`, a backslash at the very end is allowed and sets `*no_line_feed`.
// Returns "" or what is wrong, for a report that names the line.
std::string decode_escapes(std::string_view text, bool line_end_escape, std::string& into,
                           bool* no_line_feed = nullptr);

// Writes the text of one line of the output: `line` without its line feed, and whether one
// followed. Blanks and tabs at the end, backslashes, carriage returns and other control bytes
// are escaped.
std::string encode_output_line(std::string_view line, bool line_feed);

// Writes a value of a statement line (an answer, a fragment) so that it reads back the same:
// as encode_output_line, and a blank at either end or a line feed escaped too.
std::string encode_value(std::string_view value);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_ESCAPES_H
