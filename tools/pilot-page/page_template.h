// tools/pilot-page/page_template.h: the learner page built with the browser module
// (web/learner/make-page.mjs), held in the program since it was built (embed_file.cmake).
#ifndef PILOT_PAGE_PAGE_TEMPLATE_H
#define PILOT_PAGE_PAGE_TEMPLATE_H

#include <string_view>

namespace pilot::page {

std::string_view learner_page_template();

}  // namespace pilot::page

#endif  // PILOT_PAGE_PAGE_TEMPLATE_H
