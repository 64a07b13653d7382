// src/lsp/server.h: the language server apart from its process: messages in, messages out.
//
// It answers the requests of the protocol's lifecycle (initialize, shutdown, exit), keeps the
// open lessons as the client edits them, and answers the requests about them. Diagnostics are
// published by publish_pending, which the caller runs when no message is waiting, so a burst
// of edits is checked once.
#ifndef PILOT_LSP_SERVER_H
#define PILOT_LSP_SERVER_H

#include <string>
#include <string_view>

#include "check/rules.h"
#include "frame/frame_reader.h"
#include "lsp/document.h"
#include "lsp/protocol.h"

namespace pilot::lsp {

// Where the server's messages go, and its log lines (for the client's log of the server's
// standard error).
class message_sink {
 public:
  virtual ~message_sink() = default;
  virtual void send(const json& message) = 0;
  // A message already written as JSON text (the diagnostics, written without a JSON value in
  // between, since they are the largest and most frequent); by default parsed and sent.
  virtual void send_text(const std::string& body) { send(json::parse(body)); }
  virtual void log(const std::string& line) = 0;
};

class server {
 public:
  explicit server(message_sink& out) : out_(out) {}

  // One message's body, as the framing gave it.
  void take_body(std::string_view body);
  // A frame the reader could not read.
  void take_bad_frame(const frame_event& event);
  // Checks every document changed since its diagnostics were last sent, and sends them.
  void publish_pending();

  bool exited() const { return exited_; }
  // 0 after shutdown and exit; 1 when the client left without shutdown.
  int exit_status() const { return shut_down_ ? 0 : 1; }

 private:
  void take_request(const json& id, const std::string& method, const json& params);
  void take_notification(const std::string& method, const json& params);
  reply initialize(const json& params);
  reply answer(const std::string& method, const json& params, bool& known);
  void open(const json& params);
  void change(const json& params);
  void close(const json& params);
  void configure(const json& settings);
  document* find_document(const json& params);
  void publish(document& doc);
  void respond(const json& id, const reply& r);
  void notify(const char* method, json params);
  void show_message(int type, const std::string& text);

  message_sink& out_;
  client_options client_;
  check::rule_set rules_;
  document_store documents_;
  bool offset_encoding_ = false;  // the client named its encodings as clangd's clients do
  bool initialized_ = false;
  bool shut_down_ = false;
  bool exited_ = false;
};

}  // namespace pilot::lsp

#endif  // PILOT_LSP_SERVER_H
