// The diagnostics written as text, the fast path, held to the same message built as a JSON
// value, the plain path: lessons with notes, lines never run, bytes that are no UTF-8, a lesson
// the checker refuses; with related places and without.
#include "lsp/diagnostics.h"

#include <gtest/gtest.h>

#include <string>

namespace pilot::lsp {
namespace {

TEST(Diagnostics, WrittenAsTextAsTheyAreBuiltAsValues) {
  const std::string lessons[] = {
      "*RÉSULTAT\nT:😀 $NOM \"quoted\"\\\nJY: *RÉSULTAS\nE:\nT:never\n",
      "A:\nM: oui,non\tOui\n\x01T:\x80\xFF $X\n",
      std::string("T:a\0b\n", 6),
      "",
  };
  for (const std::string& text : lessons) {
    for (bool related : {false, true}) {
      SCOPED_TRACE(text + (related ? " (related)" : ""));
      document doc("file:///tmp/a%20b/le\xC3\xA7on.pil");
      doc.version = 7;
      doc.lesson.set_text(text);
      client_options client;
      client.related_information = related;
      json plain{{"jsonrpc", "2.0"},
                 {"method", "textDocument/publishDiagnostics"},
                 {"params", diagnostics_params(doc, client)}};
      std::string fast = diagnostics_message(doc, client);
      EXPECT_EQ(plain, json::parse(fast));
    }
  }
}

}  // namespace
}  // namespace pilot::lsp
