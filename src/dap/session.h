// src/dap/session.h: the debug adapter's side of one session: the client's requests
// handled, the lesson launched, stopped and stepped, its output and state sent back.
#ifndef PILOT_DAP_SESSION_H
#define PILOT_DAP_SESSION_H

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dap/channel.h"
#include "dap/lesson_run.h"
#include "dap/terminal.h"
#include "debug/lesson_map.h"
#include "debug/paused_view.h"
#include "frame/frame_reader.h"

namespace pilot::dap {

class session : private run_events {
 public:
  // `self` is the command that runs pilot-dap, for the terminal the client may run it in.
  session(channel& out, std::string self);
  ~session() override;
  session(const session&) = delete;
  session& operator=(const session&) = delete;

  // Takes one message's body.
  void take_body(const std::string& body);
  // Takes a frame the reader passed over.
  void take_bad_frame(const frame_event& event);
  // The client left without a disconnect: the lesson's run is ended.
  void client_gone();
  // The client asked to disconnect: nothing more is read.
  bool done() const { return done_; }
  // 0 when the session ended with a disconnect, 1 when the client left without one.
  int exit_status() const { return done_ ? 0 : 1; }

 private:
  void take_request(const json& request);
  void take_response(const json& response);

  void initialize(const json& request, const json& args);
  void launch(const json& request, const json& args);
  void set_breakpoints(const json& request, const json& args);
  void set_function_breakpoints(const json& request, const json& args);
  void configuration_done(const json& request);
  void threads(const json& request);
  void stack_trace(const json& request, const json& args);
  void scopes(const json& request, const json& args);
  void variables(const json& request, const json& args);
  void evaluate(const json& request, const json& args);
  void step(const json& request, debug::resume how);
  void pause(const json& request);
  void finish(const json& request, bool disconnect);

  void start_when_ready();
  void apply_breakpoints();
  json source() const;
  int64_t client_line(line_no physical) const { return lines_from_1_ ? physical : physical - 1; }
  int64_t client_column(int column) const { return columns_from_1_ ? column : column - 1; }
  // The paused state, when the run is paused.
  std::optional<debug::paused_view> paused_view() const;

  // run_events, from the run's thread.
  void printed(std::string_view text, bool fatal) override;
  void waiting_for_answer() override;
  void paused(debug::stop_reason why, const debug::paused_view& view) override;
  void ended(int status) override;

  channel& out_;
  std::string self_;
  bool initialized_ = false;
  bool lines_from_1_ = true;
  bool columns_from_1_ = true;
  bool client_runs_terminals_ = false;

  // The launch.
  bool launched_ = false;
  bool configured_ = false;
  bool terminal_ready_ = true;  // no terminal is wanted, or it is there
  std::string program_;         // as the client named it
  std::string program_real_;    // its real path, to know it among the client's sources
  std::unique_ptr<file_source> lesson_;
  debug::lesson_map map_;
  run_settings settings_;
  std::unique_ptr<terminal_listener> listener_;
  int64_t terminal_request_ = -1;  // the seq of the runInTerminal request
  int terminal_ = -1;
  std::unique_ptr<lesson_run> run_;
  bool done_ = false;

  std::vector<line_no> line_breaks_;   // by pilot's line
  std::vector<line_no> label_breaks_;  // by pilot's line
  int64_t next_breakpoint_id_ = 1;

  mutable std::mutex state_lock_;  // guards what follows, shared with the run's thread
  std::optional<debug::paused_view> view_;
  bool over_ = false;   // the run has ended
  bool quiet_ = false;  // disconnected: nothing more is sent of the run
};

}  // namespace pilot::dap

#endif  // PILOT_DAP_SESSION_H
