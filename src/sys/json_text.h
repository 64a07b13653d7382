// src/sys/json_text.h: a JSON string of any bytes, for the tools that write JSON.
#ifndef PILOT_SYS_JSON_TEXT_H
#define PILOT_SYS_JSON_TEXT_H

#include <string>
#include <string_view>

namespace pilot {

// Appends `text` as a JSON string: valid UTF-8 as it is, control characters escaped, and
// every byte that is no part of valid UTF-8 as U+FFFD, so the document stays valid JSON
// whatever bytes a lesson holds.
void append_json_string(std::string& out, std::string_view text);

}  // namespace pilot

#endif  // PILOT_SYS_JSON_TEXT_H
