// src/tester/scenario_parser.h: reads the text of a scenario file.
//
// The form, line by line (docs/pilot-test.1 and the guide describe it for teachers):
//   # comment                   blank lines and comments are ignored
//   lesson: capitals.pil        the lesson, relative to the scenario file
//   trace: on                   run as pilot -d (on or off)
//   scenario: NAME              starts a scenario; lesson: and trace: above the first one
//                               apply to all, inside a scenario to it alone
//   answer: TEXT                an answer the learner types (one line; may be empty, and
//                               "answer:" with only blanks after it is an empty one)
//   input ends                  after the answers above the input ends
//   status: N                   the exit status (0 when not given)
//   shows: TEXT                 TEXT appears in the output, after what the check above found
//   shows line: TEXT            a whole line of the output is TEXT, in the same order
//   never shows: TEXT           TEXT appears nowhere in the output
//   | TEXT                      a line of the whole output, exactly; the "|" lines of a
//                               scenario follow one another
// Values and output lines take the escapes of src/tester/escapes.h; no line may end in a
// blank or a tab, since editors hide and remove them.
#ifndef PILOT_TESTER_SCENARIO_PARSER_H
#define PILOT_TESTER_SCENARIO_PARSER_H

#include <string_view>
#include <vector>

#include "tester/scenario.h"

namespace pilot::tester {

// Reads `text` into `into.scenarios`, past any faults, and appends each fault to `faults` in
// the order of its lines (at most 100, and then one that counts the rest). True when there were
// none. A byte-order mark at the start is passed over, as pilot passes over one.
bool parse_scenario_file(std::string_view text, scenario_file& into,
                         std::vector<format_error>& faults);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_SCENARIO_PARSER_H
