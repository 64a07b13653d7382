// src/dap/channel.cpp: messages framed, numbered and written one at a time.
#include "dap/channel.h"

#include <unistd.h>

#include <cerrno>

#include "frame/frame_reader.h"
#include "sys/write_all.h"

namespace pilot::dap {

// The number is given and the message written under one hold of the lock, so messages from several
// threads go out in the order of their seq, starting at 1.
int64_t channel::send(json message) {
  std::lock_guard<std::mutex> hold(lock_);
  message["seq"] = ++seq_;
  // A lesson's bytes that are no valid UTF-8 (a line cut inside a character) as U+FFFD.
  write(message.dump(-1, ' ', false, json::error_handler_t::replace));
  // Read while the lock is still held, so this is the number of this message and not of a later
  // one.
  return seq_;
}

void channel::event(const std::string& name, json body) {
  json message = {{"type", "event"}, {"event", name}};
  // An empty object, the default, leaves "body" out of the message altogether.
  if (!body.empty()) message["body"] = std::move(body);
  send(std::move(message));
}

void channel::response(const json& request, json body) {
  json message = {{"type", "response"},
                  {"request_seq", request.value("seq", 0)},
                  {"success", true},
                  {"command", request.value("command", "")}};
  if (!body.empty()) message["body"] = std::move(body);
  send(std::move(message));
}

// Takes a `request` of any shape, even one that is no object: each field is read only after its
// type is checked, and otherwise answers with seq 0 or an empty command.
void channel::error_response(const json& request, const std::string& message) {
  int64_t seq = 0;
  std::string command;
  if (request.is_object()) {
    if (request.contains("seq") && request["seq"].is_number_integer())
      seq = request["seq"].get<int64_t>();
    if (request.contains("command") && request["command"].is_string())
      command = request["command"].get<std::string>();
  }
  send({{"type", "response"},
        {"request_seq", seq},
        {"success", false},
        {"command", command},
        {"message", message},
        {"body", {{"error", {{"id", 1}, {"format", message}, {"showUser", false}}}}}});
}

void channel::output(const std::string& category, const std::string& text) {
  event("output", {{"category", category}, {"output", text}});
}

void fd_channel::log(const std::string& line) { write_all(log_, line + "\n"); }

// Runs with the lock of send() held, so it must not send a message itself; log() takes no lock and
// may be called. After the first failed write `gone_` stays set: later messages still get a seq
// but are dropped, and the log line appears once.
void fd_channel::write(const std::string& body) {
  if (gone_) return;
  if (write_all(out_, frame_message(body)) != 0) {
    gone_ = true;
    log("pilot-dap: the client no longer reads what the adapter writes");
  }
}

}  // namespace pilot::dap
