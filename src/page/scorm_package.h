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

// The manifest of a package holding the one page `page_name`, called `title`; `id_part` (a
// file name part: letters, digits, -) makes its identifiers.
std::string scorm_manifest(std::string_view title, std::string_view page_name,
                           std::string_view id_part);

// The zip file of the manifest and the page, dated `when`. "" and `problem` set when it
// cannot be made.
std::string scorm_package(std::string_view manifest, std::string_view page_name,
                          std::string_view page, std::time_t when, std::string& problem);

}  // namespace pilot::page

#endif  // PILOT_PAGE_SCORM_PACKAGE_H
