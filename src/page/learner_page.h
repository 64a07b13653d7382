// src/page/learner_page.h: a learner page made from the page built with the browser
// module (web/learner/, with everything in it but the lesson) and one lesson.
#ifndef PILOT_PAGE_LEARNER_PAGE_H
#define PILOT_PAGE_LEARNER_PAGE_H

#include <optional>
#include <string>
#include <string_view>

namespace pilot::page {

// What the page is told beside the lesson (web/learner/payload.js reads it back).
struct page_settings {
  std::string title;        // shown to the learner
  std::string lesson_name;  // the lesson's file name, for the records
  std::string score;        // the numeric variable holding the score, or ""
  std::optional<int> out_of;
  std::optional<int> mastery;
  std::string learner;  // the variable holding the learner's name, or ""
};

// The page: `page_template` (the built learner.html) with the title and the lesson filled in.
// "" and `problem` set when the template is not one.
std::string make_learner_page(std::string_view page_template, const page_settings& settings,
                              std::string_view lesson, std::string& problem);

// `text` as HTML or XML text: & < > " ' as references, and bytes that are no part of valid
// UTF-8 or are control characters other than the tab as U+FFFD, so the file stays well formed.
std::string markup_text(std::string_view text);

}  // namespace pilot::page

#endif  // PILOT_PAGE_LEARNER_PAGE_H
