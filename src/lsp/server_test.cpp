// The server in-process: the lifecycle, each route of the table answering over an open
// lesson, what a client that shows plain text gets, the rules from the settings, and the
// diagnostics published when the client has sent everything.
#include "lsp/server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pilot::lsp {
namespace {

// Drives the server as a client would, with JSON text handed to take_body, and reads what it sent
// from a sink that keeps it all. A session initializes the server and opens one lesson, so each
// test starts with a document at version 1. request finds its answer by id, notifications by
// method. The sink is not emptied during a test, so counts of notifications are totals since the
// session began. Diagnostics appear only where a test calls publish_pending or closes the lesson.
class recording_sink : public message_sink {
 public:
  // send_text is left at its default, which parses the text and calls this, so diagnostics land in
  // `sent` with the rest.
  void send(const json& message) override { sent.push_back(message); }
  void log(const std::string& line) override { logged.push_back(line); }
  std::vector<json> sent;
  std::vector<std::string> logged;
};

// The ç is percent-encoded as its two UTF-8 bytes; the expected results repeat this exact
// spelling, so the server has to give the uri back as it came.
const char* const URI = "file:///tmp/le%C3%A7on.pil";
const char* const LESSON = "*Q\nA: $NOM\nM: oui,non\nJN:*Q\nU: *R\nE:\n*R\nT:Merci $NOM\nE:\n";

struct session {
  recording_sink sink;
  // Declared after the sink, because it keeps a reference to it and members are built in order.
  server s{sink};
  int next_id = 1;

  explicit session(json capabilities = json::object(), json options = json()) {
    json params{{"capabilities", std::move(capabilities)}};
    // A null `options` leaves the member out altogether, as a client without settings would.
    if (!options.is_null()) params["initializationOptions"] = std::move(options);
    request("initialize", params);
    notify("initialized", json::object());
    notify("textDocument/didOpen",
           {{"textDocument",
             {{"uri", URI}, {"version", 1}, {"languageId", "pilot"}, {"text", LESSON}}}});
  }
  void notify(const std::string& method, json params) {
    // Written out as text and parsed again by the server, so the nesting scan and the envelope
    // test are exercised by each message.
    s.take_body(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump());
  }
  // The answer to a request: its result, or its error.
  json request(const std::string& method, json params) {
    // A new id for each request, so the search below cannot stop at the answer to an earlier one.
    int id = next_id++;
    s.take_body(
        json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}}
            .dump());
    for (const json& m : sink.sent) {
      if (m.contains("id") && m["id"] == id) return m.contains("error") ? m["error"] : m["result"];
    }
    // A string that no test expects, so a request left unanswered fails its comparison instead of
    // passing as null.
    return "no answer";
  }
  // `more` brings further parameters, such as newName or context, and the document and position
  // are added to it.
  json at(int line, int character, json more = json::object()) {
    more["textDocument"] = {{"uri", URI}};
    more["position"] = {{"line", line}, {"character", character}};
    return more;
  }
  std::vector<json> notifications(const std::string& method) {
    std::vector<json> out;
    for (const json& m : sink.sent) {
      // Answers have no method and read as "", so they are passed over; the result keeps the order
      // of sending.
      if (m.value("method", "") == method) out.push_back(m["params"]);
    }
    return out;
  }
};

TEST(Server, EveryRouteAnswers) {
  session t;
  // The session has already initialized the server, so this one must be refused; request returns
  // the error object, whose code is read below.
  json caps = t.request("initialize", json::object());
  EXPECT_EQ(-32600, caps["code"]);  // initialize came twice
  struct route_case {
    const char* method;
    json params;
    const char* expected;  // the result, as JSON text
  };
  const route_case cases[] = {
      {"textDocument/definition", t.at(4, 4),
       R"([{"range":{"end":{"character":2,"line":6},"start":{"character":0,"line":6}},"uri":"file:///tmp/le%C3%A7on.pil"}])"},
      {"textDocument/definition", t.at(3, 4), "null"},  // JN:*Q names "Q"
      {"textDocument/references", t.at(1, 4, {{"context", {{"includeDeclaration", false}}}}),
       R"([{"range":{"end":{"character":12,"line":7},"start":{"character":8,"line":7}},"uri":"file:///tmp/le%C3%A7on.pil"}])"},
      {"textDocument/documentHighlight", t.at(6, 1),
       R"([{"kind":2,"range":{"end":{"character":5,"line":4},"start":{"character":3,"line":4}}},{"kind":3,"range":{"end":{"character":2,"line":6},"start":{"character":0,"line":6}}}])"},
      {"textDocument/prepareRename", t.at(6, 1),
       R"({"placeholder":"*R","range":{"end":{"character":2,"line":6},"start":{"character":0,"line":6}}})"},
      {"textDocument/prepareRename", t.at(5, 0), "null"},
      {"textDocument/hover", t.at(6, 1),
       R"({"contents":{"kind":"plaintext","value":"`*R` is a routine, on line 7; 1 `U:` calls it"}})"},
      {"textDocument/hover", t.at(8, 2), "null"},
      {"textDocument/documentSymbol",
       {{"textDocument", {{"uri", URI}}}},
       R"([{"kind":2,"location":{"range":{"end":{"character":2,"line":0},"start":{"character":0,"line":0}},"uri":"file:///tmp/le%C3%A7on.pil"},"name":"*Q"},{"kind":12,"location":{"range":{"end":{"character":2,"line":6},"start":{"character":0,"line":6}},"uri":"file:///tmp/le%C3%A7on.pil"},"name":"*R"}])"},
      {"textDocument/completion", t.at(4, 3),
       R"({"isIncomplete":false,"items":[{"detail":"label, line 1","filterText":"*Q","kind":18,"label":"*Q","textEdit":{"newText":"*Q","range":{"end":{"character":3,"line":4},"start":{"character":3,"line":4}}}},{"detail":"routine, line 7","filterText":"*R","kind":3,"label":"*R","textEdit":{"newText":"*R","range":{"end":{"character":3,"line":4},"start":{"character":3,"line":4}}}}]})"},
      {"textDocument/foldingRange",
       {{"textDocument", {{"uri", URI}}}},
       R"([{"endLine":5,"startLine":0},{"endLine":8,"startLine":6}])"},
      {"textDocument/codeLens",
       {{"textDocument", {{"uri", URI}}}},
       R"([{"command":{"arguments":["file:///tmp/le%C3%A7on.pil"],"command":"pilot.runLesson","title":"Run this lesson"},"range":{"end":{"character":0,"line":0},"start":{"character":0,"line":0}}},{"command":{"command":"","title":"nothing jumps here"},"range":{"end":{"character":0,"line":0},"start":{"character":0,"line":0}}},{"command":{"command":"","title":"1 call"},"range":{"end":{"character":0,"line":6},"start":{"character":0,"line":6}}}])"},
      {"textDocument/inlayHint",
       {{"textDocument", {{"uri", URI}}},
        {"range",
         {{"start", {{"line", 3}, {"character", 0}}}, {"end", {{"line", 4}, {"character", 0}}}}}},
       R"([{"label":"M: line 3","paddingLeft":true,"paddingRight":true,"position":{"character":3,"line":3}},{"label":"line 7","paddingLeft":true,"paddingRight":true,"position":{"character":5,"line":4}}])"},
      // Each token from the one before: "*Q" (a label line), "A", "$NOM" (created), ...
      {"textDocument/semanticTokens/full",
       {{"textDocument", {{"uri", URI}}}},
       R"({"data":[0,0,2,5,1,1,0,1,0,0,0,3,4,4,1,1,0,1,0,0,0,3,7,7,0,1,0,1,0,0,0,1,1,1,0,0,3,1,5,0,1,0,1,0,0,0,3,2,6,0,1,0,1,0,0,1,0,2,6,1,1,0,1,0,0,0,2,6,7,0,0,6,4,4,0,1,0,1,0,0]})"},
      // A lesson that is not open has no answer, and a method no route has an error.
      {"textDocument/hover",
       {{"textDocument", {{"uri", "file:///other.pil"}}},
        {"position", {{"line", 0}, {"character", 0}}}},
       "null"},
      {"textDocument/formatting", t.at(0, 0),
       R"({"code":-32601,"message":"pilot-lsp does not answer textDocument/formatting"})"},
      {"textDocument/hover",
       {{"textDocument", {{"uri", URI}}}},
       R"({"code":-32602,"message":"no position"})"},
  };
  for (const route_case& c : cases) {
    SCOPED_TRACE(c.method + (" " + c.params.dump()));
    // The cases share one session and its text, so none of them may edit the lesson; they only
    // ask.
    EXPECT_EQ(c.expected, t.request(c.method, c.params).dump());
  }
  // The quick fix where the cursor is, then fix all; each with its edit.
  json actions = t.request(
      "textDocument/codeAction",
      {{"textDocument", {{"uri", URI}}},
       {"range",
        {{"start", {{"line", 2}, {"character", 6}}}, {"end", {{"line", 2}, {"character", 6}}}}},
       {"context", {{"diagnostics", json::array()}}}});
  // The cursor sits at character 6 of `M: oui,non`, which is the comma, so one quick fix applies
  // there and the fix for the whole lesson follows it.
  ASSERT_EQ(2u, actions.size());
  EXPECT_EQ("quickfix", actions[0]["kind"]);
  EXPECT_EQ("keyword-comma", actions[0]["diagnostics"][0]["code"]);
  EXPECT_EQ("source.fixAll", actions[1]["kind"]);
  EXPECT_EQ(2u, actions[1]["edit"]["changes"][URI].size());
  // A rename: the edits, or no edit and the reason said to the user.
  json edit = t.request("textDocument/rename", t.at(6, 1, {{"newName", "FIN"}}));
  EXPECT_EQ(2u, edit["changes"][URI].size());
  // The refusal is a null result, not an error; the reason travels in the reply's notice.
  EXPECT_TRUE(t.request("textDocument/rename", t.at(6, 1, {{"newName", "Q"}})).is_null());
  // The last message is the right one, because respond sends the answer first and the notice after
  // it.
  EXPECT_EQ(
      R"({"message":"pilot-lsp cannot rename this: `*Q` is already a label of this lesson, on line 1","type":1})",
      t.notifications("window/showMessage").back().dump());
}

TEST(Server, WhatTheClientCanShow) {
  // Markdown, related places and a tree of symbols, for a client that takes them.
  session t(json{{"textDocument",
                  {{"hover", {{"contentFormat", {"markdown"}}}},
                   {"publishDiagnostics", {{"relatedInformation", true}}},
                   {"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}}}},
                 {"general", {{"positionEncodings", {"utf-8", "utf-16"}}}}});
  EXPECT_EQ("markdown", t.request("textDocument/hover", t.at(3, 0))["contents"]["kind"]);
  json symbols = t.request("textDocument/documentSymbol", {{"textDocument", {{"uri", URI}}}});
  EXPECT_EQ("routine, 1 call", symbols[1]["detail"]);
  EXPECT_EQ(R"({"end":{"character":0,"line":9},"start":{"character":0,"line":6}})",
            symbols[1]["range"].dump());
  t.s.publish_pending();
  std::vector<json> published = t.notifications("textDocument/publishDiagnostics");
  // One document is open, so one message is due, although nothing was published while the session
  // was being set up.
  ASSERT_EQ(1u, published.size());
  EXPECT_EQ(URI, published[0]["uri"]);
  EXPECT_EQ(1, published[0]["version"]);
  // One diagnostic with related places is enough; not all of them need to have any.
  bool related = false;
  for (const json& d : published[0]["diagnostics"])
    related = related || d.contains("relatedInformation");
  EXPECT_TRUE(related);
  // Nothing changed, nothing sent again; an edit, and the new diagnostics.
  t.s.publish_pending();
  // Still one: the published version equals the document's, so the second call had nothing to
  // send.
  EXPECT_EQ(1u, t.notifications("textDocument/publishDiagnostics").size());
  // Replaces the comma, characters 6 to 7, with a space, giving `M: oui non`. The version goes up
  // to 2, which marks the diagnostics as out of date.
  t.notify(
      "textDocument/didChange",
      {{"textDocument", {{"uri", URI}, {"version", 2}}},
       {"contentChanges",
        {{{"range",
           {{"start", {{"line", 2}, {"character", 6}}}, {"end", {{"line", 2}, {"character", 7}}}}},
          {"text", " "}}}}});
  t.s.publish_pending();
  published = t.notifications("textDocument/publishDiagnostics");
  // Two in total, the one from before the edit and the new one at index 1.
  ASSERT_EQ(2u, published.size());
  EXPECT_EQ(2, published[1]["version"]);
  for (const json& d : published[1]["diagnostics"]) EXPECT_NE("keyword-comma", d["code"]);
}

TEST(Server, RulesFromTheSettingsAndTheLifecycle) {
  // The short form of the settings, without "pilot" around it. In "no-such" the "no-" is the
  // switch and "such" the rule, which is why the message names only 'such'.
  session t(json::object(), json{{"warnings", {"no-undefined-variable", "no-such"}}});
  EXPECT_EQ(
      R"json({"message":"pilot-lsp: no rule is named 'such' (pilot-check --list-rules lists them)","type":2})json",
      t.notifications("window/showMessage").at(0).dump());
  // The nested form, sent before anything was published.
  t.notify("workspace/didChangeConfiguration",
           {{"settings", {{"pilot", {{"warnings", {"all"}}}}}}});
  t.s.publish_pending();
  // One message, not two: opening the lesson and changing the rules both only mark it, and a
  // single publish_pending covers both.
  EXPECT_EQ(1u, t.notifications("textDocument/publishDiagnostics").size());
  t.notify("textDocument/didClose", {{"textDocument", {{"uri", URI}}}});
  // Closing sends the empty list itself, with no publish_pending in between.
  EXPECT_EQ("[]", t.notifications("textDocument/publishDiagnostics").back()["diagnostics"].dump());
  EXPECT_TRUE(t.request("shutdown", json()).is_null());
  // shutdown alone does not end the server; it waits for the exit notification.
  EXPECT_FALSE(t.s.exited());
  t.notify("exit", json());
  EXPECT_TRUE(t.s.exited());
  // 0 because shutdown came before exit; without it the status would be 1.
  EXPECT_EQ(0, t.s.exit_status());
}

}  // namespace
}  // namespace pilot::lsp
