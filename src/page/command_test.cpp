// The pilot-page command in-process, with a small page template and a set clock: what it
// writes, what it refuses (options that cannot work, files it did not make), and what it says.
#include "page/command.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "command_run.h"
#include "page/made_file.h"
#include "page/scorm_package.h"
#include "scratch_folder.h"

namespace pilot::page {

namespace {

// The generator meta tag sits in the head, within the first bytes made_by_pilot_page searches, so
// a page built from this template counts as pilot-page's own. Without the tag, the second write
// over quiz.html in the first test would be refused.
constexpr std::string_view TEMPLATE =
    "<!doctype html><html lang=\"@@PILOT_LANG@@\"><head>"
    "<meta name=\"generator\" content=\"pilot-page\"><title>@@PILOT_TITLE@@</title></head>"
    "<p>@@PILOT_LOADING@@</p><p>@@PILOT_DAMAGED@@</p><script>@@PILOT_LESSON@@</script></html>";
// A set clock keeps the runs repeatable. scorm_package turns it into local time, so the hour
// stamped in a package still depends on the machine's time zone; no test here checks it.
constexpr std::time_t NOON_2026 = 1781870400;
// The lesson gives values to exactly three variables: $NAME and #N by A: lines, #SCORE by C:
// lines. The refusal cases rely on #NOPE and $WHO being absent, and the first test takes its title
// from the R: line.
constexpr std::string_view QUIZ =
    "R: A quiz\nT:Your name?\nA: $NAME\nC: #SCORE = 0\nT:Two and two?\nA: #N\n"
    "C(#N = 4): #SCORE = #SCORE + 1\n";

// The first file of a zip, inflated.
std::string first_file(const std::string& zip) {
  // Reads a little-endian number of `bytes` bytes, starting from the highest: bytes 34 12 (hex)
  // give 0x12 first, then 0x1234. The cast to unsigned char keeps bytes above 0x7f from
  // sign-extending into the value.
  auto field = [&](size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; i--)
      value = value << 8 | static_cast<unsigned char>(zip[at + i]);
    return value;
  };
  // A local file header has 30 fixed bytes, then the name and the extra field, whose lengths stand
  // at 26 and 28. With the 15 letters of imsmanifest.xml and no extra field, the data starts at
  // 45.
  size_t data = 30 + field(26, 2) + field(28, 2);
  std::string out(field(22, 4), '\0');
  z_stream z{};
  // Negative window bits mean raw deflate, which is what deflate_raw puts in the package; with
  // positive ones zlib would look for its own header and fail.
  inflateInit2(&z, -MAX_WBITS);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
  z.avail_in = field(18, 4);
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int result = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  // Data that is cut short or does not fit the size in the header gives "", so the caller's search
  // for text in it fails.
  return result == Z_STREAM_END ? out : "";
}

// Every test goes through here, so all runs share one template and one clock and differ only in
// their arguments.
command_result run(const std::vector<std::string>& args) {
  return run_command([&](output& out, output& err) {
    return run_pilot_page(args, TEMPLATE, NOON_2026, out, err);
  });
}

TEST(PageCommand, WritesThePageAndSaysSoOnOneLine) {
  scratch_folder folder;
  std::string lesson = folder.write("quiz.pil", QUIZ);
  std::string page = folder.path + "/quiz.html";
  // A mastery equal to --out-of is accepted: only one above it is refused.
  command_result r = run({lesson, "-o", page, "--lang", "fr", "--score", "#SCORE", "--out-of", "1",
                          "--mastery", "1", "--learner", "$NAME"});
  EXPECT_EQ(r.status, PAGE_WRITTEN);
  EXPECT_EQ(r.out, "wrote " + page + "\n");
  EXPECT_EQ(r.err, "");
  std::string html = folder.read("quiz.html");
  EXPECT_TRUE(html.starts_with("<!doctype html><html lang=\"fr\"><head>")) << html;
  EXPECT_NE(html.find("<title>A quiz</title>"), std::string::npos);
  EXPECT_NE(html.find("<p>La leçon se charge."), std::string::npos);
  // Written again over its own page; and the lesson for <pilot-lesson> with --element.
  EXPECT_EQ(run({lesson, "-o", page}).status, PAGE_WRITTEN);
  r = run({lesson, "--element", "-o", folder.path + "/quiz.lesson"});
  EXPECT_EQ(r.status, PAGE_WRITTEN) << r.err;
  EXPECT_TRUE(folder.read("quiz.lesson").starts_with(LESSON_FILE_MARK));
}

TEST(PageCommand, RefusesOptionsThatCannotWork) {
  scratch_folder folder;
  std::string lesson = folder.write("quiz.pil", QUIZ);
  std::string out = folder.path + "/out.html";
  struct refusal {
    std::vector<std::string> args;
    std::string message;
  };
  // Each case holds only the options under test; the loop puts them behind a lesson and an -o that
  // work, so the refusal can come from nothing else.
  const refusal cases[] = {
      {{"--score", "#NOPE"}, "--score #NOPE: no C: or A: of the lesson gives #NOPE a value"},
      {{"--learner", "$WHO"}, "--learner $WHO: no C: or A: of the lesson gives $WHO a value"},
      {{"--score", "#SCORE", "--mastery", "1"}, "--mastery needs --out-of, the score's maximum"},
      {{"--score", "#SCORE", "--out-of", "8", "--mastery", "9"},
       "--mastery 9 is above --out-of 8: no learner could pass"},
      {{"--score", "#SCORE", "--out-of", "8", "--mastery", "-1"},
       "--mastery needs a whole number from 0 to --out-of"},
      {{"--lang", "xx"},
       "--lang needs a language the page speaks: en, fr, de, es, it, nl or pt (or a tag such as "
       "fr-CA)"},
      {{"--lang", "fr_CA"},
       "--lang needs a language the page speaks: en, fr, de, es, it, nl or pt (or a tag such as "
       "fr-CA)"},
      {{"--scorm", "--element"}, "--scorm and --element make two kinds of file: name one"},
      {{"--frob\x1b[2J"}, "unknown option '--frob\\x1b[2J'"},
  };
  for (const refusal& c : cases) {
    std::vector<std::string> args = {lesson, "-o", out};
    args.insert(args.end(), c.args.begin(), c.args.end());
    command_result r = run(args);
    EXPECT_EQ(r.status, PAGE_TROUBLE) << c.message;
    // Only the first line is compared, as more text may follow the message.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "pilot-page: " + c.message);
    EXPECT_EQ(r.out, "");
  }
  // All the cases name the same output file, so this one check after the loop shows that none of
  // them wrote to it.
  EXPECT_EQ(folder.read("out.html"), "");
  // The variables a line creates are known wherever the line stands.
  EXPECT_EQ(run({lesson, "-o", out, "--score", "#N", "--learner", "$NAME"}).status, PAGE_WRITTEN);
}

TEST(PageCommand, ReplacesNoFileItDidNotMakeUnlessForced) {
  scratch_folder folder;
  std::string lesson = folder.write("quiz.pil", QUIZ);
  std::string other = folder.write("other.pil", "T:another lesson\n");
  std::string mine = folder.write("mine.html", "<!doctype html><p>my own page</p>");
  // The second target starts with the same doctype as a learner page, which shows that the doctype
  // alone does not make a file pilot-page's own.
  for (const std::string& target : {other, mine}) {
    command_result r = run({lesson, "-o", target});
    EXPECT_EQ(r.status, PAGE_TROUBLE);
    EXPECT_EQ(r.err,
              "pilot-page: " + target +
                  " was not made by pilot-page: it is left as it is (--force replaces it)\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(folder.read("other.pil"), "T:another lesson\n");
  EXPECT_EQ(folder.read("mine.html"), "<!doctype html><p>my own page</p>");
  EXPECT_EQ(run({lesson, "-o", mine, "--force"}).status, PAGE_WRITTEN);
  // The forced write leaves a page with the generator mark, so a later run could replace it
  // without --force.
  EXPECT_TRUE(made_by_pilot_page(folder.read("mine.html")));
  // A package pilot-page wrote is its own to replace, as a page or as a package.
  std::string zip = folder.path + "/quiz.zip";
  EXPECT_EQ(run({lesson, "--scorm", "-o", zip}).status, PAGE_WRITTEN);
  EXPECT_EQ(run({lesson, "--scorm", "-o", zip}).status, PAGE_WRITTEN);
  // The target is a package at this point, known by the comment at its end; the kind of file being
  // written does not matter.
  EXPECT_EQ(run({lesson, "-o", zip}).status, PAGE_WRITTEN);
}

TEST(PageCommand, FileNamesInMessagesShowTheirControlBytes) {
  scratch_folder folder;
  std::string name = "bell\x07.pil";
  std::string lesson = folder.write(name, QUIZ);
  // The doubled backslash makes this the four visible characters \x07, where the file's real name
  // has the single byte 7.
  std::string shown = folder.path + "/bell\\x07";
  command_result r = run({lesson, "-o", folder.path + "/bell\x07.html"});
  EXPECT_EQ(r.out, "wrote " + shown + ".html\n");
  r = run({folder.path + "/gone\x1b.pil"});
  EXPECT_EQ(r.err, "pilot-page: " + folder.path + "/gone\\x1b.pil: No such file or directory\n");
  // Naming the lesson as the output gets its own message, not the one for files pilot-page did not
  // make.
  r = run({lesson, "-o", lesson});
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "pilot-page: " + shown + ".pil is the lesson itself: name another file with -o");
}

TEST(PageCommand, TheManifestHasTheMasteryScoreAsAPercentage) {
  scratch_folder folder;
  std::string lesson = folder.write("quiz.pil", QUIZ);
  std::string zip = folder.path + "/quiz.zip";
  ASSERT_EQ(
      run({lesson, "--scorm", "-o", zip, "--score", "#SCORE", "--out-of", "3", "--mastery", "2"})
          .status,
      PAGE_WRITTEN);
  std::string bytes = folder.read("quiz.zip");
  // The first entry's name follows the 30 fixed bytes of its header, so this also shows that the
  // manifest comes first in the zip.
  EXPECT_EQ(bytes.substr(30, 15), "imsmanifest.xml");
  // 2 out of 3 is 66.666... percent, which platform_percent rounds to 66.67.
  EXPECT_NE(first_file(bytes).find("<adlcp:masteryscore>66.67</adlcp:masteryscore>"),
            std::string::npos);
  EXPECT_TRUE(bytes.ends_with(PACKAGE_COMMENT));
}

TEST(PageCommand, HelpNamesEveryOption) {
  command_result r = run({"--help"});
  EXPECT_EQ(r.status, PAGE_WRITTEN);
  for (const char* option : {"-o FILE", "--title", "--score", "--out-of", "--mastery", "--learner",
                             "--lang", "--scorm", "--element", "--force"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
}

}  // namespace

}  // namespace pilot::page
