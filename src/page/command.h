// src/page/command.h: the pilot-page command, apart from its process: the arguments in, the
// learner page or SCORM package written, the exit status out.
#ifndef PILOT_PAGE_COMMAND_H
#define PILOT_PAGE_COMMAND_H

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "base/output.h"

namespace pilot::page {

// Exit statuses of pilot-page.
constexpr int PAGE_WRITTEN = 0;      // the file was written
constexpr int PAGE_NOT_WRITTEN = 1;  // it could not be
constexpr int PAGE_TROUBLE = 2;      // a usage error, or a lesson that cannot be read as one

// A lesson longer than this is no lesson for a page a learner opens: the page would hold all
// of it, and take long to open.
constexpr size_t MAX_PAGE_LESSON_BYTES = size_t{16} << 20;

// Runs pilot-page with `args` (the arguments after the command's name), filling in
// `page_template` (the learner page built with the browser module); a package is dated `now`.
// --help and --version go to `out`, every message to `err`.
int run_pilot_page(const std::vector<std::string>& args, std::string_view page_template,
                   std::time_t now, output& out, output& err);

}  // namespace pilot::page

#endif  // PILOT_PAGE_COMMAND_H
