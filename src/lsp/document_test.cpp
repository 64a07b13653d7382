// A document edited as a client edits it: ranges in sequence, in both encodings, and the
// whole text at once.
#include "lsp/document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pilot::lsp {
namespace {

text_change range_change(int64_t line, int64_t from, int64_t to, std::string text) {
  text_change c;
  c.has_range = true;
  c.start = {line, from};
  c.end = {line, to};
  c.text = std::move(text);
  return c;
}

TEST(Document, EditsInSequence) {
  for (position_encoding encoding : {position_encoding::utf16, position_encoding::utf8}) {
    SCOPED_TRACE(encoding_name(encoding));
    bool utf8 = encoding == position_encoding::utf8;
    document doc;
    doc.uri = "file:///tmp/a%20lesson.pil";
    doc.set_text("T:Café\nJ: *END\n", 1);
    // Behind "é": character 6 in UTF-16, byte 7 in UTF-8.
    int64_t behind = utf8 ? 7 : 6;
    apply_changes(doc, {range_change(0, behind, behind, "!"), range_change(1, 4, 7, "FIN")}, 2,
                  encoding);
    EXPECT_EQ("T:Café!\nJ: *FIN\n", doc.text);
    EXPECT_EQ(2, doc.version);
    // Several changes of one message apply one after the other, each to the text before it.
    text_change line{};
    line.has_range = true;
    line.start = {2, 0};
    line.end = {2, 0};
    line.text = "*FIN\n";
    apply_changes(doc, {line, range_change(0, 0, 1, "t")}, 3, encoding);
    EXPECT_EQ("t:Café!\nJ: *FIN\n*FIN\n", doc.text);
    text_change whole;
    whole.text = "E:\n";
    apply_changes(doc, {whole}, 4, encoding);
    EXPECT_EQ("E:\n", doc.text);
    EXPECT_EQ(2u, doc.lines.line_count());
    EXPECT_EQ("a lesson.pil", doc.file_name());
  }
}

TEST(Document, CheckedAndSurveyedOncePerVersion) {
  document doc;
  doc.uri = "file:///x.pil";
  doc.set_text("J: *GONE\n", 1);
  check::check_options options;
  check_document(doc, options);
  ASSERT_EQ(1u, doc.result.findings.size());
  EXPECT_EQ("x.pil", doc.result.findings[0].file);
  survey_document(doc);
  ASSERT_EQ(1u, doc.mentions.size());
  doc.set_text(std::string(MAX_DOCUMENT_BYTES + 1, '\n'), 2);
  check_document(doc, options);
  survey_document(doc);
  EXPECT_TRUE(doc.result.findings.empty());  // too large: not checked at all
  EXPECT_TRUE(doc.mentions.empty());
}

}  // namespace
}  // namespace pilot::lsp
