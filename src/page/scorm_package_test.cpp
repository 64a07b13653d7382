// The SCORM package: scores as a platform grades them, a manifest that stays valid whatever the
// title, and a zip that pilot-page knows for its own.
#include "page/scorm_package.h"

#include <gtest/gtest.h>

#include <string>

#include "page/made_file.h"

namespace pilot::page {

namespace {

// Scores outside the range are held to it: 9 of 8 gives 100 and -3 of 8 gives 0. Rounding can
// reach either end too: 1 of 32767 is about 0.003 percent and prints as 0, while 32766 of 32767
// prints as 100.
TEST(ScormPackage, ScoresAsPercentagesOfTheMaximum) {
  struct percent_case {
    int score, out_of;
    const char* percent;
  };
  const percent_case cases[] = {
      {4, 8, "50"},    {8, 8, "100"},   {0, 8, "0"},    {2, 3, "66.67"},  {1, 3, "33.33"},
      {1, 8, "12.5"},  {9, 8, "100"},   {-3, 8, "0"},   {1, 32767, "0"},  {32766, 32767, "100"},
      {5, 200, "2.5"}, {1, 7, "14.29"}, {1, 40, "2.5"}, {1, 400, "0.25"}, {1, 1, "100"},
  };
  for (const percent_case& c : cases) {
    EXPECT_EQ(platform_percent(c.score, c.out_of), c.percent) << c.score << "/" << c.out_of;
  }
}

TEST(ScormPackage, TheManifestStaysValid) {
  std::string title(254, 'x');
  title[0] = 'A';
  std::string manifest = scorm_manifest(title, "quiz.html", "quiz", "");
  // The A counts towards the limit of 200 characters, so 199 of the 253 x's remain.
  std::string shown = "<title>A" + std::string(199, 'x') + "</title>";
  EXPECT_NE(manifest.find(shown), std::string::npos);
  // No longer run of x's may stand anywhere in the manifest, not just in the title element.
  EXPECT_EQ(manifest.find(std::string(200, 'x')), std::string::npos);
  EXPECT_EQ(manifest.find("masteryscore"), std::string::npos);
  // Characters XML forbids, and the ones markup refers to.
  manifest = scorm_manifest("a\xef\xbf\xbe b\xef\xbf\xbf & <c>\x01", "quiz.html", "quiz", "50");
  // U+FFFE, U+FFFF and the control byte 1 each become one U+FFFD, so the title keeps its length in
  // characters.
  EXPECT_NE(manifest.find("<title>a\xEF\xBF\xBD b\xEF\xBF\xBD &amp; &lt;c&gt;\xEF\xBF\xBD</title>"),
            std::string::npos);
  // The match includes line breaks and indentation, which pins the score as the item's last
  // element, straight after the title.
  EXPECT_NE(manifest.find("</title>\n        <adlcp:masteryscore>50</adlcp:masteryscore>\n"
                          "      </item>"),
            std::string::npos);
  // Two hundred characters of two bytes each are kept whole.
  std::string accented;
  // 210 characters take 420 bytes; the cut must fall at byte 400, as a limit counted in bytes
  // would keep only 100 characters.
  for (int i = 0; i < 210; i++) accented += "\xc3\xa9";
  manifest = scorm_manifest(accented, "p.html", "p", "");
  EXPECT_NE(manifest.find("<title>" + accented.substr(0, 400) + "</title>"), std::string::npos);
}

TEST(ScormPackage, PilotPageKnowsItsOwnFiles) {
  std::string problem;
  // Time 0 falls in 1970, before the earliest year a zip entry's date can hold, and must still
  // give a package.
  std::string zip = scorm_package("<manifest/>", "p.html", "<p>", 0, problem);
  ASSERT_EQ(problem, "");
  EXPECT_TRUE(zip.ends_with(PACKAGE_COMMENT));
  EXPECT_TRUE(made_by_pilot_page(zip));
  // One byte missing from the comment's end is enough for the zip to be disowned.
  EXPECT_FALSE(made_by_pilot_page(zip.substr(0, zip.size() - 1)));
  EXPECT_TRUE(made_by_pilot_page(lesson_file("\x01\x02")));
  EXPECT_EQ(lesson_file("\x01\x02\x03"), "pilot-lesson 1\nAQID\n");
  // Either mark alone identifies a page, the generator or the module's script; a doctype or a zip
  // signature by itself does not.
  const std::pair<std::string_view, bool> files[] = {
      {"<!doctype html>\n<html lang=\"en\">\n<head>\n<meta name=\"generator\" "
       "content=\"pilot-page\">",
       true},
      {"<!doctype html><body><script type=\"application/octet-stream\" id=\"pilot-module\">", true},
      {"<!doctype html><html><p>my own page</p></html>", false},
      {"R: a lesson\nT:Hello\n", false},
      {"", false},
      {"PK\x03\x04 someone else's zip", false},
  };
  for (const auto& [bytes, made] : files) EXPECT_EQ(made_by_pilot_page(bytes), made) << bytes;
}

}  // namespace

}  // namespace pilot::page
