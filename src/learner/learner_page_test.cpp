// The learner page's builder and its texts: a small template filled in, text made safe for
// HTML and XML whatever bytes it holds, the settings line, and a table of texts with every
// text in every language.
#include "learner/learner_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "learner/interface_texts.h"

namespace pilot::learner {

namespace {

// The marks stand in the order the builder fills them, one of them inside an attribute, where
// quotes in the text have to be escaped as well.
constexpr std::string_view TEMPLATE =
    "<html lang=\"@@PILOT_LANG@@\"><title>@@PILOT_TITLE@@</title><p>@@PILOT_LOADING@@</p>"
    "<p>@@PILOT_DAMAGED@@</p><script>@@PILOT_LESSON@@</script></html>";

// The places a text holds: {title}, {count}...
std::set<std::string> places(std::string_view text) {
  // A set, so a translation may name its places in another order, or one of them twice, and still
  // compare equal.
  std::set<std::string> found;
  for (size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
    found.emplace(text.substr(at, text.find('}', at) - at + 1));
  }
  return found;
}

TEST(LearnerPage, FillsTheTemplateInItsOrder) {
  page_settings settings;
  settings.title = "Capitals & <Europe>";
  settings.lang = "fr";
  std::string problem;
  // The three bytes are 0x010203, whose six-bit groups 0, 16, 8 and 3 are the digits "AQID"
  // expected in the script. Any bytes will do, since the builder does not look into the packed
  // part.
  std::string page = fill_learner_page(TEMPLATE, settings, "\x01\x02\x03", problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(page, "<html lang=\"fr\"><title>Capitals &amp; &lt;Europe&gt;</title><p>" +
                      std::string(interface_text("fr", "loading")) + "</p><p>" +
                      std::string(interface_text("fr", "damaged")) +
                      "</p><script>AQID</script></html>");
  // A template without a mark, or with the marks out of order, is none.
  for (std::string_view bad : {TEMPLATE.substr(0, TEMPLATE.find("<script>")),
                               std::string_view("@@PILOT_TITLE@@@@PILOT_LANG@@@@PILOT_LOADING@@"
                                                "@@PILOT_DAMAGED@@@@PILOT_LESSON@@")}) {
    // The first template has the first four marks and fails only at the last, so this also shows
    // that no half-filled page comes back. In the second, the search for the language passes over
    // the title's mark and then finds none behind it.
    EXPECT_EQ(fill_learner_page(bad, settings, "x", problem), "");
    EXPECT_EQ(problem, "the learner page it was built with has no place for the lesson");
  }
}

TEST(LearnerPage, TheLessonPartIsTheSettingsLineAndTheLesson) {
  page_settings s;
  // A control character and a byte that is no UTF-8: the first has to come out as an escape, the
  // second as U+FFFD, or the line would not be valid JSON.
  s.title = "T\x01\xff";
  s.lesson_name = "quiz.pil";
  s.score = "#S";
  s.out_of = 8;
  s.mastery = 4;
  s.learner = "$NAME";
  // The table has no "de-AT" of its own: the tag must stay whole in "lang" while the texts are
  // those of "de".
  s.lang = "de-AT";
  std::string part = lesson_part(s, "T:Hi\n");
  std::string texts = interface_texts_json("de");
  EXPECT_EQ(part,
            "{\"title\":\"T\\u0001\\ufffd\",\"lesson\":\"quiz.pil\",\"score\":\"#S\","
            "\"outOf\":8,\"mastery\":4,\"learner\":\"$NAME\",\"lang\":\"de-AT\",\"texts\":" +
                texts + "}\nT:Hi\n");
  page_settings plain;
  std::string empty = lesson_part(plain, "");
  // Cut before the texts, so this part checks only how unset settings are written: null for the
  // score, the numbers and the learner, but "" for the title and the lesson's name.
  EXPECT_EQ(empty.substr(0, empty.find("\"texts\"")),
            "{\"title\":\"\",\"lesson\":\"\",\"score\":null,\"outOf\":null,\"mastery\":null,"
            "\"learner\":null,\"lang\":\"en\",");
}

TEST(LearnerPage, MarkupTextKeepsTheFileWellFormed) {
  // Each invalid byte counts by itself: the surrogate ED A0 80 gives three replacements, while a
  // noncharacter, being one valid sequence, gives one. The nul case needs its length spelled out,
  // as a view made from the bare literal would end at the nul.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a & b < c > d \" e ' f", "a &amp; b &lt; c &gt; d &quot; e &#39; f"},
      {"tab\tkept", "tab\tkept"},
      {"bell\x07 nul", "bell\xEF\xBF\xBD nul"},
      {std::string_view("nul\0x", 5), "nul\xEF\xBF\xBDx"},
      {"del\x7f", "del\xEF\xBF\xBD"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"lone \xff and \xc3", "lone \xEF\xBF\xBD and \xEF\xBF\xBD"},
      {"overlong \xc0\xaf", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate \xed\xa0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"nonchar \xef\xbf\xbe \xef\xbf\xbf", "nonchar \xEF\xBF\xBD \xEF\xBF\xBD"},
      {"\xef\xbf\xbd stays", "\xef\xbf\xbd stays"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(markup_text(text), expected) << text;
}

TEST(LearnerPage, FirstCharsCountsCharactersNotBytes) {
  // Three characters but four bytes, as the last one takes two.
  EXPECT_EQ(first_chars("Zo\xc3\xab and more", 3), "Zo\xc3\xab");
  // The literal is split because "\xfe" followed by "cd" would be read as one longer hex escape.
  // The two invalid bytes count as a character each, so four characters are four bytes here.
  EXPECT_EQ(first_chars("ab\xff\xfe"
                        "cd",
                        4),
            "ab\xff\xfe");
  EXPECT_EQ(first_chars("short", 200), "short");
  EXPECT_EQ(first_chars("", 5), "");
}

TEST(LearnerPage, Base64InLinesOfAHundred) {
  EXPECT_EQ(base64_lines(""), "");
  EXPECT_EQ(base64_lines("f"), "Zg==");
  EXPECT_EQ(base64_lines("fo"), "Zm8=");
  EXPECT_EQ(base64_lines("foo"), "Zm9v");
  std::string lines = base64_lines(std::string(150, 'x'));  // 200 characters: two whole lines
  // 150 bytes make 200 digits, and the one newline between the two lines makes 201: none follows
  // the last line.
  EXPECT_EQ(lines.size(), 201u);
  EXPECT_EQ(lines.find('\n'), 100u);
  // 75 bytes fill one line exactly, the case where a break would be left hanging at the end.
  EXPECT_EQ(base64_lines(std::string(75, 'x')).find('\n'), std::string::npos);
}

TEST(InterfaceTexts, EveryLanguageHasEveryTextWithTheSamePlaces) {
  std::vector<std::string_view> codes = interface_languages();
  // These languages have to be there; the loop below takes whatever the table holds, so a language
  // added later is checked without a change here.
  for (std::string_view code : {"en", "fr", "de", "es", "it", "nl", "pt"}) {
    EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
  }
  for (std::string_view code : codes) {
    for (std::string_view key : interface_keys()) {
      std::string_view text = interface_text(code, key);
      EXPECT_FALSE(text.empty()) << code << " " << key;
      // English is the measure: a place missing from a translation would lose its value on the
      // page, and an extra one would have nothing to fill it.
      EXPECT_EQ(places(text), places(interface_text("en", key))) << code << " " << key;
    }
  }
  EXPECT_EQ(interface_text("en", "no such key"), "");
}

TEST(InterfaceTexts, ALanguageTagFindsItsLanguage) {
  // The primary tag has to match as a whole, in any case: "fr-CA" finds "fr", but "english" does
  // not find "en" by its first letters.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"fr", "fr"}, {"FR", "fr"}, {"fr-CA", "fr"}, {"pt-BR", "pt"},
      {"xx", ""},   {"", ""},     {"english", ""},
  };
  for (const auto& [tag, code] : cases) EXPECT_EQ(interface_language(tag), code) << tag;
}

}  // namespace

}  // namespace pilot::learner
