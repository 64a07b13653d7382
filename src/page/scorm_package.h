// src/page/scorm_package.h: a SCORM 1.2 package, the one every learning platform
// imports: a zip of imsmanifest.xml and the learner page.
#ifndef PILOT_PAGE_SCORM_PACKAGE_H
#define PILOT_PAGE_SCORM_PACKAGE_H

#include <ctime>
#include <string>
#include <string_view>

namespace pilot::page {

// A lesson's file name as a part of the package's identifiers and file names: ASCII letters
// and digits, every other run of characters one -; "lesson" when nothing is left.
std::string package_id(std::string_view stem);

// The most characters a title of the manifest may have (the manifest's schema says so).
constexpr size_t MAX_MANIFEST_TITLE_CHARS = 200;

// What a zip that pilot-page wrote says in its comment, at the very end of the file.
constexpr std::string_view PACKAGE_COMMENT = "A SCORM 1.2 package made by pilot-page";

// `score` out of `out_of` (above 0) as a percentage, as a platform grades it: from 0 to 100,
// rounded to hundredths, without trailing zeros ("50", "66.67", "12.5"). The page reports the
// score by the same rule (web/learner/lms.js).
std::string platform_percent(int score, int out_of);

// The manifest of a package holding the one page `page_name`, called `title` (its first
// MAX_MANIFEST_TITLE_CHARS characters); `id_part` (a file name part: letters, digits, -) makes
// its identifiers; `mastery_score` ("" for none) is the percentage that passes.
std::string scorm_manifest(std::string_view title, std::string_view page_name,
                           std::string_view id_part, std::string_view mastery_score);

// The zip file of the manifest and the page, dated `when`, with PACKAGE_COMMENT. "" and
// `problem` set when it cannot be made.
std::string scorm_package(std::string_view manifest, std::string_view page_name,
                          std::string_view page, std::time_t when, std::string& problem);

}  // namespace pilot::page

#endif  // PILOT_PAGE_SCORM_PACKAGE_H
