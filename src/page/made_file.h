// src/page/made_file.h: the files pilot-page writes told from all others, so that it replaces
// only its own; and the lesson file it writes for <pilot-lesson>.
#ifndef PILOT_PAGE_MADE_FILE_H
#define PILOT_PAGE_MADE_FILE_H

#include <string>
#include <string_view>

namespace pilot::page {

// The first line of a lesson file for <pilot-lesson> (web/learner/payload.js reads it).
constexpr std::string_view LESSON_FILE_MARK = "pilot-lesson 1\n";

// The lesson file of `packed` (a page's lesson part, compressed): the mark, then the part in
// base64 as a page holds it.
std::string lesson_file(std::string_view packed);

// True when `bytes` are a file pilot-page (or the playground's "For learners") made: a learner
// page, a SCORM package or a lesson file for <pilot-lesson>.
bool made_by_pilot_page(std::string_view bytes);

}  // namespace pilot::page

#endif  // PILOT_PAGE_MADE_FILE_H
