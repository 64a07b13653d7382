// tools/pilot-web/learner_exports.cpp: the learner's side of the library for the page: the
// learner page's one builder (src/learner/learner_page.h: the playground's "For learners" makes
// its pages with it, as pilot-page does), the page's interface texts, and the guard of an
// answer for a "#" variable. In both modules.
#include <emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "base/char_class.h"
#include "base/number.h"
#include "learner/interface_texts.h"
#include "learner/learner_page.h"

namespace pilot::web {
namespace {

// The last text made, kept for the page to read with pilot_web_made_length.
std::string made;

learner::page_settings settings_for(const char* title, const char* lesson_name, const char* lang) {
  learner::page_settings settings;
  settings.title = title;
  settings.lesson_name = lesson_name;
  settings.lang = lang;
  return settings;
}

}  // namespace

extern "C" {

// The part of a learner page that holds the lesson `lesson` (`length` bytes), before it is
// compressed: its settings (the title, the lesson's file name, the page's language) and the
// lesson. Valid until the next call that makes a text; its length is pilot_web_made_length().
EMSCRIPTEN_KEEPALIVE const char* pilot_web_lesson_part(const char* lesson, size_t length,
                                                       const char* title, const char* lesson_name,
                                                       const char* lang) {
  made = learner::lesson_part(settings_for(title, lesson_name, lang),
                              std::string_view(lesson, length));
  return made.data();
}

// The learner page: `page_template` (`template_length` bytes of learner.html) filled with the
// title, the language and `packed` (`packed_length` bytes: the lesson's part compressed in
// zlib's format). "" when the template has no place for them.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_learner_page(const char* page_template,
                                                        size_t template_length, const char* title,
                                                        const char* lang, const char* packed,
                                                        size_t packed_length) {
  std::string problem;
  made = learner::fill_learner_page(std::string_view(page_template, template_length),
                                    settings_for(title, "", lang),
                                    std::string_view(packed, packed_length), problem);
  return made.data();
}

EMSCRIPTEN_KEEPALIVE size_t pilot_web_made_length() { return made.size(); }

// The interface texts of a page in the language `lang` (a tag such as "fr"), as a JSON
// object; English when the table has no such language.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_interface_texts(const char* lang) {
  std::string_view code = learner::interface_language(lang);
  made = learner::interface_texts_json(code.empty() ? learner::DEFAULT_PAGE_LANGUAGE : code);
  return made.c_str();
}

// The languages the interface texts are written in, as a JSON array of { code, name }.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_interface_languages() {
  made = learner::interface_languages_json();
  return made.c_str();
}

// The answer `typed` for an A: that reads a "#" variable, as a learner page sends it: without
// the blanks around it, when what is left is a whole number as pilot reads one; null when it
// is none, and the page asks again instead of ending the lesson.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_number_answer(const char* typed) {
  std::string_view text(typed);
  while (!text.empty() && is_blank(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && is_blank(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  made = std::string(text);
  int16_t value = 0;
  return read_number_answer(made.c_str(), value) ? made.c_str() : nullptr;
}

}  // extern "C"

}  // namespace pilot::web
