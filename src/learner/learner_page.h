// src/learner/learner_page.h: a learner page made from the page built with the browser module
// (web/learner/, with everything in it but the lesson) and one lesson: the one builder of
// pilot-page and of the playground's "For learners", which reaches it through the module.
//
// The builder needs no compression of its own: the caller compresses the lesson's part (zlib's
// format, as DecompressionStream("deflate") reads it): pilot-page with zlib, the playground
// with the browser's CompressionStream.
#ifndef PILOT_LEARNER_LEARNER_PAGE_H
#define PILOT_LEARNER_LEARNER_PAGE_H

#include <optional>
#include <string>
#include <string_view>

namespace pilot::learner {

// What the page is told beside the lesson (web/learner/payload.js reads it back).
struct page_settings {
  std::string title;        // shown to the learner
  std::string lesson_name;  // the lesson's file name, for the records
  std::string score;        // the numeric variable holding the score, or ""
  std::optional<int> out_of;
  std::optional<int> mastery;
  std::string learner;      // the variable holding the learner's name, or ""
  std::string lang = "en";  // the page's language tag; its texts are the table's for it
};

// The lesson's part of the page, before it is compressed: a JSON line of the settings (with
// the interface texts of their language), then the lesson's bytes.
std::string lesson_part(const page_settings& settings, std::string_view lesson);

// The page: `page_template` (the built learner.html) with the title, the language and
// `packed` (lesson_part compressed) filled in. "" and `problem` set when the template is not
// one.
std::string fill_learner_page(std::string_view page_template, const page_settings& settings,
                              std::string_view packed, std::string& problem);

// `packed` as base64 in lines of a hundred characters, as the page holds it.
std::string base64_lines(std::string_view packed);

// `text` as HTML or XML text: & < > " ' as references, and bytes that are no part of valid
// UTF-8, control characters other than the tab and the noncharacters U+FFFE and U+FFFF as
// U+FFFD, so the file stays well formed.
std::string markup_text(std::string_view text);

// The first `max_chars` characters of `text` (a character: a valid UTF-8 sequence, or one
// byte of any other), all of it when it has no more.
std::string_view first_chars(std::string_view text, size_t max_chars);

}  // namespace pilot::learner

#endif  // PILOT_LEARNER_LEARNER_PAGE_H
