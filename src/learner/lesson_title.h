// src/learner/lesson_title.h: the title a lesson gives itself, for the pages made of it
// (pilot-page and the playground's "For learners").
#ifndef PILOT_LEARNER_LESSON_TITLE_H
#define PILOT_LEARNER_LESSON_TITLE_H

#include <string>
#include <string_view>

namespace pilot {

// The lesson's first remark with text in it, without the R, the colon and the blanks around
// it; "" when it has none. Lines are read as pilot reads them.
std::string lesson_title(std::string_view lesson);

}  // namespace pilot

#endif  // PILOT_LEARNER_LESSON_TITLE_H
