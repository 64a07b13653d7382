// src/page/made_file.cpp: pilot-page's own files, by what each says at its start or end.
#include "page/made_file.h"

#include "learner/learner_page.h"
#include "page/scorm_package.h"

namespace pilot::page {

namespace {

// A learner page says so in its head (web/learner/learner.html), well within this.
constexpr size_t PAGE_HEAD_BYTES = 2048;
constexpr std::string_view PAGE_MARK = "<meta name=\"generator\" content=\"pilot-page\">";
// A page made before it said so holds the module's part under this name.
constexpr std::string_view OLDER_PAGE_MARK =
    "<script type=\"application/octet-stream\" id=\"pilot-module\">";

bool is_package(std::string_view bytes) {
  // The comment ends the file, its length in the two bytes before it.
  size_t size = PACKAGE_COMMENT.size();
  if (bytes.size() < size + 2 || !bytes.ends_with(PACKAGE_COMMENT)) return false;
  size_t at = bytes.size() - size - 2;
  return static_cast<unsigned char>(bytes[at]) == (size & 0xff) &&
         static_cast<unsigned char>(bytes[at + 1]) == (size >> 8);
}

}  // namespace

std::string lesson_file(std::string_view packed) {
  return std::string(LESSON_FILE_MARK) + learner::base64_lines(packed) + "\n";
}

bool made_by_pilot_page(std::string_view bytes) {
  return bytes.starts_with(LESSON_FILE_MARK) ||
         bytes.substr(0, PAGE_HEAD_BYTES).find(PAGE_MARK) != std::string_view::npos ||
         (bytes.starts_with("<!doctype html>") &&
          bytes.find(OLDER_PAGE_MARK) != std::string_view::npos) ||
         is_package(bytes);
}

}  // namespace pilot::page
