// src/dap/lesson_run.h: the lesson being debugged, run on a thread of its own so that the
// adapter goes on reading its client's requests while the lesson runs, waits for an answer
// or is paused.
#ifndef PILOT_DAP_LESSON_RUN_H
#define PILOT_DAP_LESSON_RUN_H

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "debug/debugger.h"
#include "debug/paused_view.h"
#include "state/run_state.h"
#include "sys/file_source.h"

namespace pilot::dap {

// What the run tells the adapter, from the run's thread.
class run_events {
 public:
  virtual ~run_events() = default;
  // The lesson printed `text`; `fatal` when it is the fatal report that ended the run.
  virtual void printed(std::string_view text, bool fatal) = 0;
  // An A: waits for an answer, and none is at hand.
  virtual void waiting_for_answer() = 0;
  // The run is paused before a line; `view` is its state, kept until it goes on.
  virtual void paused(debug::stop_reason why, const debug::paused_view& view) = 0;
  // The run is over, with the exit status pilot would give.
  virtual void ended(int status) = 0;
};

struct run_settings {
  bool stop_on_entry = false;
  // The answers, when given: the whole input, which ends behind them. Otherwise answers come
  // from the client (answer()) or its terminal.
  bool answers_given = false;
  std::vector<std::string> answers;
  // The client's terminal (a connected socket the adapter owns), or -1: the lesson's output
  // and answers go there instead.
  int terminal = -1;
};

class lesson_run : private debug::pause_client {
 public:
  // `lesson` is opened already; `map` is read from the same file.
  lesson_run(std::unique_ptr<file_source> lesson, const debug::lesson_map& map,
             const run_settings& settings, run_events& events);
  ~lesson_run() override;  // ends the run
  lesson_run(const lesson_run&) = delete;
  lesson_run& operator=(const lesson_run&) = delete;

  debug::debugger& debugger() { return debugger_; }

  // Starts the run on its thread.
  void start();
  // Lets a paused run go on; false when it is not paused.
  bool go_on(debug::resume how);
  // Gives the run an answer: the one an A: waits for, or the next one it asks.
  void answer(std::string_view text);
  // Ends the run before its next line (an A: waiting sees the end of the input) and waits
  // for its thread.
  void end();

 private:
  class client_output;
  class client_answers;
  class output_clock;

  debug::resume paused(debug::stop_reason why, line_no line, const run_state& run) override;
  void run_whole();

  std::unique_ptr<file_source> lesson_;
  const debug::lesson_map& map_;
  run_events& events_;
  int terminal_;
  std::unique_ptr<client_output> out_;
  std::unique_ptr<client_answers> answers_;
  run_state run_;
  std::unique_ptr<output_clock> clock_;
  debug::debugger debugger_;

  std::mutex lock_;  // guards what follows
  std::condition_variable resumed_;
  bool paused_ = false;
  bool resume_given_ = false;
  debug::resume how_ = debug::resume::go_on;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace pilot::dap

#endif  // PILOT_DAP_LESSON_RUN_H
