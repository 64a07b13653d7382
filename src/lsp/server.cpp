// src/lsp/server.cpp: the lifecycle, the documents, and one table from method to handler.
#include "lsp/server.h"

#include <initializer_list>
#include <vector>

#include "check/warning_option.h"
#include "lsp/diagnostics.h"
#include "lsp/requests.h"

namespace pilot::lsp {

namespace {

// Turns one message body at a time into a call of its handler and sends what comes back through
// the sink. take_body checks the nesting, the JSON and the JSON-RPC envelope, then splits by id: a
// message with an id goes to take_request and is answered, one without goes to take_notification.
// Requests about a lesson go on through answer, which pairs a route with the open document the uri
// names. Edits change only the stored text and version; diagnostics wait until publish_pending
// finds a document whose published version differs from its version. initialize has to come first,
// since it settles the position encoding and the client options that later handlers read.
constexpr int MESSAGE_ERROR = 1;
constexpr int MESSAGE_WARNING = 2;
constexpr int SYNC_INCREMENTAL = 2;

// The member at the end of a path of names, or null.
const json* path(const json& value, std::initializer_list<const char*> names) {
  const json* at = &value;
  for (const char* name : names) {
    at = member(*at, name);
    // Stops at the first missing name, so `at` is not null when the loop goes on; with an empty
    // list of names the result is the value itself.
    if (at == nullptr) return nullptr;
  }
  return at;
}

// A member that is missing or no boolean counts as false, so a client that leaves a capability out
// is treated as one without it. The type is tested first because get<bool> throws on another type.
bool flag(const json& value, std::initializer_list<const char*> names) {
  const json* at = path(value, names);
  return at != nullptr && at->is_boolean() && at->get<bool>();
}

// Takes null so that the result of path or member can be passed on untested. Items that are no
// strings are skipped, since get_ref would throw on them.
bool holds(const json* list, const char* wanted) {
  if (list == nullptr || !list->is_array()) return false;
  for (const json& item : *list) {
    if (item.is_string() && item.get_ref<const std::string&>() == wanted) return true;
  }
  return false;
}

// Arrays and objects nested deeper than this are refused before they are parsed: the
// protocol's messages nest a dozen levels, and the JSON library copies, writes and compares
// nested values by recursion, which a body of nothing but "[" would take past the stack.
constexpr int MAX_JSON_DEPTH = 256;

// Whether the arrays and objects of a JSON text nest at most `limit` deep (strings skipped).
bool nests_within(std::string_view text, int limit) {
  // Only counts brackets and does not judge the syntax: a malformed text may pass here and is left
  // for json::parse to refuse.
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // Steps over the escaped character, so that a \" does not end the string: in "a\"[" the
        // bracket still belongs to the string and is not counted.
        i++;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // Counts before comparing: with a limit of 256 the 256th open bracket passes and the 257th
      // ends the scan at once.
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      depth--;
    }
  }
  return true;
}

// Built from the client's options, so initialize must have settled the encoding before it calls
// this. A provider promised here needs a route that find_route knows, or its requests come back as
// METHOD_NOT_FOUND. SYNC_INCREMENTAL is what lets the client send ranges to change instead of
// whole texts.
json capabilities(const client_options& client) {
  return json{
      {"positionEncoding", encoding_name(client.encoding)},
      {"textDocumentSync", json{{"openClose", true}, {"change", SYNC_INCREMENTAL}}},
      {"definitionProvider", true},
      {"referencesProvider", true},
      {"documentHighlightProvider", true},
      {"renameProvider", json{{"prepareProvider", true}}},
      {"documentSymbolProvider", true},
      {"hoverProvider", true},
      {"completionProvider", json{{"triggerCharacters", json::array({"$", "#", "*"})}}},
      {"codeActionProvider", json{{"codeActionKinds", json::array({"quickfix", "source.fixAll"})}}},
      {"semanticTokensProvider", json{{"legend", semantic_tokens_legend()}, {"full", true}}},
      {"foldingRangeProvider", true},
      {"codeLensProvider", json{{"resolveProvider", false}}},
      {"inlayHintProvider", true},
  };
}

}  // namespace

void server::take_body(std::string_view body) {
  if (!nests_within(body, MAX_JSON_DEPTH)) {
    out_.log("pilot-lsp: a message nested deeper than " + std::to_string(MAX_JSON_DEPTH) +
             " levels");
    // json() is null, the id JSON-RPC asks for when the request's own id could not be read.
    respond(json(), failed(INVALID_REQUEST, "the message nests arrays and objects deeper than " +
                                                std::to_string(MAX_JSON_DEPTH) + " levels"));
    return;
  }
  // With exceptions switched off, bad JSON comes back as a discarded value; a throw here would
  // leave the function, since the try block starts further down.
  json message = json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    out_.log("pilot-lsp: a message that is not JSON");
    respond(json(), failed(PARSE_ERROR, "the message is not valid JSON"));
    return;
  }
  const json* id = member(message, "id");
  const json* method = member(message, "method");
  // An id that is present but of another type, such as null or 1.5, is not the same as no id: it
  // makes the message an invalid request below, where no id at all makes it a notification.
  bool id_valid = id != nullptr && (id->is_number_integer() || id->is_string());
  // Comes before the envelope test, because an answer has no method and would otherwise be met
  // with an error of our own.
  if (method == nullptr && id != nullptr &&
      (member(message, "result") != nullptr || member(message, "error") != nullptr)) {
    return;  // the client's answer to a request; the server sends none that waits for one
  }
  const json* version = member(message, "jsonrpc");
  // An array is refused here as one message, even when it is a batch of good requests.
  if (!message.is_object() || method == nullptr || !method->is_string() ||
      (id != nullptr && !id_valid) || version == nullptr || *version != "2.0") {
    out_.log("pilot-lsp: a message that is no JSON-RPC 2.0 request or notification");
    // A usable id is sent back even with a bad envelope, so the client can tell which request
    // failed.
    respond(id_valid ? *id : json(),
            failed(INVALID_REQUEST, "the message is no JSON-RPC 2.0 request or notification"));
    return;
  }
  const json* params_member = member(message, "params");
  // Static, so that the reference below has an object to bind to when params is left out;
  // otherwise it points into `message`, which lives until the handler returns.
  static const json no_params = json::object();
  const json& params = params_member != nullptr ? *params_member : no_params;
  const std::string& name = method->get_ref<const std::string&>();
  try {
    if (id != nullptr) {
      take_request(*id, name, params);
    } else {
      take_notification(name, params);
    }
  } catch (const json::exception& e) {  // a value of another type than the protocol's
    // A notification that does not fit is only logged, since it has no id to answer under.
    out_.log(std::string("pilot-lsp: ") + name + ": " + e.what());
    if (id != nullptr)
      respond(*id, failed(INVALID_PARAMS, std::string("the parameters do not fit ") + name));
  }
}

void server::take_bad_frame(const frame_event& event) {
  out_.log("pilot-lsp: passed over " + event.problem);
  // Only a frame that is too large is shown to the user, as it may have carried an edit or a whole
  // lesson; other bad frames stay in the log.
  if (event.status == frame_status::too_large) {
    show_message(MESSAGE_ERROR, "pilot-lsp passed over " + event.problem +
                                    ": a lesson in it is not checked, and its edits may be missed");
  }
}

// Each way through sends exactly one answer. The lifecycle is tested in order: initialize, then
// whether it has come, then whether shutdown has; a second initialize is refused even after
// shutdown.
void server::take_request(const json& id, const std::string& method, const json& params) {
  if (method == "initialize") {
    if (initialized_) return respond(id, failed(INVALID_REQUEST, "initialize came twice"));
    return respond(id, initialize(params));
  }
  if (!initialized_)
    return respond(id, failed(SERVER_NOT_INITIALIZED, "the server is not initialized yet"));
  if (shut_down_) return respond(id, failed(INVALID_REQUEST, "the server is shutting down"));
  if (method == "shutdown") {
    // The server goes on taking messages; the flag turns later requests away and makes exit_status
    // 0.
    shut_down_ = true;
    return respond(id, reply{});
  }
  // answer only ever sets this to false. It tells a method without a route, which is an error,
  // from a null result, which is a good answer.
  bool known = true;
  reply r = answer(method, params, known);
  if (!known) r = failed(METHOD_NOT_FOUND, "pilot-lsp does not answer " + method);
  respond(id, r);
}

void server::take_notification(const std::string& method, const json& params) {
  // Tested ahead of the lifecycle guard, so that a client can end the server in whatever state it
  // is. It only sets a flag, which the caller reads through exited.
  if (method == "exit") {
    exited_ = true;
    return;
  }
  if (!initialized_ || shut_down_) return;  // only exit counts before initialize and after shutdown
  if (method == "textDocument/didOpen") return open(params);
  if (method == "textDocument/didChange") return change(params);
  if (method == "textDocument/didClose") return close(params);
  if (method == "workspace/didChangeConfiguration") {
    const json* settings = member(params, "settings");
    if (settings != nullptr) configure(*settings);
    return;
  }
  // initialized, didSave, $/cancelRequest, $/setTrace and the rest need nothing.
  if (method != "initialized" && method.rfind("$/", 0) != 0 && method != "textDocument/didSave") {
    out_.log("pilot-lsp: passed over the notification " + method);
  }
}

reply server::initialize(const json& params) {
  const json* caps = member(params, "capabilities");
  json none = json::object();
  const json& c = caps != nullptr ? *caps : none;
  // UTF-8 when offered: in the protocol's own words, or in the older offsetEncoding of clangd,
  // which Neovim 0.7 and other clients of its time send.
  offset_encoding_ = holds(member(c, "offsetEncoding"), "utf-8");
  // Either way of offering UTF-8 is enough; without one, the default encoding of client_ stays.
  if (holds(path(c, {"general", "positionEncodings"}), "utf-8") || offset_encoding_) {
    client_.encoding = position_encoding::utf8;
  }
  client_.related_information =
      flag(c, {"textDocument", "publishDiagnostics", "relatedInformation"});
  client_.markdown = holds(path(c, {"textDocument", "hover", "contentFormat"}), "markdown");
  client_.hierarchical_symbols =
      flag(c, {"textDocument", "documentSymbol", "hierarchicalDocumentSymbolSupport"});
  const json* options = member(params, "initializationOptions");
  if (options != nullptr) {
    // A client that counts a line's bytes without saying so in its capabilities (Vim's ALE)
    // asks for them here.
    const json* wanted = member(*options, "positionEncoding");
    if (wanted != nullptr && wanted->is_string() && *wanted == "utf-8") {
      client_.encoding = position_encoding::utf8;
    }
    // Runs before the answer to initialize is sent, so a complaint about the settings reaches the
    // client ahead of that answer.
    configure(*options);
  }
  // Set after the parameters are read: if one of them throws, the server stays uninitialized and
  // the client may send initialize again.
  initialized_ = true;
  json result{{"capabilities", capabilities(client_)},
              {"serverInfo", json{{"name", "pilot-lsp"}, {"version", PILOT_VERSION}}}};
  // Repeated in the older form only for a client that asked in that form.
  if (offset_encoding_) result["offsetEncoding"] = encoding_name(client_.encoding);
  return answered(std::move(result));
}

// The settings: {"pilot": {"warnings": [...]}} or {"warnings": [...]}, each item as after
// pilot-check's -W, applied in order over the rules that are on by default.
void server::configure(const json& settings) {
  const json* warnings = path(settings, {"pilot", "warnings"});
  if (warnings == nullptr) warnings = member(settings, "warnings");
  // Settings that do not speak of warnings leave the present rules alone.
  if (warnings == nullptr) return;
  // Starts from the defaults and not from rules_, so each list replaces the one before: after
  // ["no-x"], an empty list turns x back on.
  check::rule_set rules;
  std::string problems;
  if (warnings->is_array()) {
    for (const json& value : *warnings) {
      std::string error;
      if (!value.is_string()) {
        error = "a setting of pilot.warnings that is not a text";
      } else {
        check::apply_warning_option(rules, value.get_ref<const std::string&>(), error);
      }
      // A bad item does not stop the rest: its fault is added to one message, and the other items
      // still apply.
      if (!error.empty()) problems += (problems.empty() ? "" : "; ") + error;
    }
  } else {
    problems = "pilot.warnings is not a list of rule names";
  }
  if (!problems.empty()) show_message(MESSAGE_WARNING, "pilot-lsp: " + problems);
  rules_ = rules;
  for (auto& [uri, doc] : documents_) {
    doc.lesson.set_rules(rules_);
    // Makes published differ from an ordinary version, so publish_pending checks the lesson again
    // under the new rules although its text is the same.
    doc.published = -1;
  }
}

document* server::find_document(const json& params) {
  std::string uri;
  const json* text_document = member(params, "textDocument");
  if (text_document == nullptr || !read_string(*text_document, "uri", uri)) return nullptr;
  auto at = documents_.find(uri);
  if (at == documents_.end()) {
    out_.log("pilot-lsp: " + uri + " is not open");
    return nullptr;
  }
  // Points into documents_, so it must not be used after the entry is erased.
  return &at->second;
}

void server::open(const json& params) {
  const json* item = member(params, "textDocument");
  std::string uri, text;
  int64_t version = 0;
  if (item == nullptr || !read_string(*item, "uri", uri) || !read_string(*item, "text", text)) {
    out_.log("pilot-lsp: didOpen without a document's uri and text");
    return;
  }
  read_integer(*item, "version", version);
  // emplace keeps an entry that is already there, so without this a second didOpen of the same uri
  // would go on with the old text.
  documents_.erase(uri);
  document& doc = documents_.emplace(uri, document(uri)).first->second;
  doc.version = version;
  // configure reaches only the documents open at that moment; one opened later has to be given the
  // current rules here.
  doc.lesson.set_rules(rules_);
  doc.lesson.set_text(std::move(text));
}

void server::change(const json& params) {
  document* doc = find_document(params);
  const json* changes = member(params, "contentChanges");
  if (doc == nullptr || changes == nullptr || !changes->is_array()) return;
  std::vector<assist::text_change> list;
  for (const json& c : *changes) {
    assist::text_change change;
    if (!read_string(c, "text", change.text)) continue;
    const json* range = member(c, "range");
    if (range != nullptr) {
      const json* start = member(*range, "start");
      const json* end = member(*range, "end");
      change.has_range = start != nullptr && end != nullptr &&
                         read_position(*start, change.start) && read_position(*end, change.end);
      if (!change.has_range) {
        out_.log("pilot-lsp: a change with a range that is not one");
        // Dropped, not passed on without a range: a change without one stands for the whole text,
        // so a fragment would replace the lesson.
        continue;
      }
    }
    list.push_back(std::move(change));
  }
  // The fallback for a client that sends no version: one more than the last, so that the edit
  // still counts as unpublished.
  int64_t version = doc->version + 1;
  // The dereference holds because find_document returns null when textDocument is missing.
  read_integer(*member(params, "textDocument"), "version", version);
  doc->lesson.apply_changes(list, client_.encoding);
  doc->version = version;
  // If version 3 was published and this edit is again called 3, the two would be equal and
  // publish_pending would pass over the edit.
  if (doc->published == version) doc->published = -1;  // a client that keeps the version
}

void server::close(const json& params) {
  document* doc = find_document(params);
  if (doc == nullptr) return;
  // An empty list clears what the client still shows. It is sent before the erase, since doc
  // points into the entry that goes.
  notify("textDocument/publishDiagnostics",
         json{{"uri", doc->uri}, {"diagnostics", json::array()}});
  documents_.erase(doc->uri);
}

reply server::answer(const std::string& method, const json& params, bool& known) {
  const request_route* route = find_route(method);
  // The route is looked up before the document, so an unknown method is an error whatever its
  // parameters say, while a known one over a lesson that is not open gets a null result.
  if (route == nullptr) {
    known = false;
    return reply{};
  }
  document* doc = find_document(params);
  if (doc == nullptr) return reply{};
  return route->run(*doc, params, client_);
}

void server::publish(document& doc) {
  if (doc.lesson.too_large()) {
    // `refused` keeps the warning to one for each stretch above the limit: further edits of a
    // lesson still too large are silent, and shrinking it below the limit arms the warning again.
    if (!doc.refused) {
      show_message(MESSAGE_WARNING,
                   "pilot-lsp does not check " + doc.lesson.name() + ": it is larger than " +
                       std::to_string(assist::MAX_LESSON_BYTES / (1024 * 1024)) + " MiB");
    }
    doc.refused = true;
  } else {
    doc.refused = false;
  }
  out_.send_text(diagnostics_message(doc, client_));
  doc.published = doc.version;
}

void server::publish_pending() {
  for (auto& [uri, doc] : documents_) {
    // publish sets the two equal, so calling this again with nothing changed sends nothing.
    if (doc.published != doc.version) publish(doc);
  }
}

void server::respond(const json& id, const reply& r) {
  json message{{"jsonrpc", "2.0"}, {"id", id}};
  // An error code of 0 means success. JSON-RPC allows either a result or an error in an answer,
  // not both.
  if (r.error != 0) {
    message["error"] = json{{"code", r.error}, {"message", r.message}};
  } else {
    message["result"] = r.result;
  }
  out_.send(message);
  // As an error, which every client shows (ALE shows no other kind by default).
  if (!r.notice.empty()) show_message(MESSAGE_ERROR, r.notice);
}

void server::notify(const char* method, json params) {
  out_.send(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

void server::show_message(int type, const std::string& text) {
  out_.log(text);
  notify("window/showMessage", json{{"type", type}, {"message", text}});
}

}  // namespace pilot::lsp
