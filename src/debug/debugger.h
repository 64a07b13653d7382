// src/debug/debugger.h: a run paused and resumed at line boundaries.
//
// The debugger is the run's observer (state/run_state.h): told of every line before it runs,
// it decides whether the run stops there (the first line, a breakpoint, the end of a step, a
// pause asked for) and then hands the pause to its client, whose `paused` returns when the
// run is to go on, and how. The client may block in it (pilot-dap's run has a thread of its
// own) or suspend the module (the browser's). While paused, the state is read as values
// (debug/paused_view.h).
//
// A run that is not debugged has no debugger and pays nothing for one.
#ifndef PILOT_DEBUG_DEBUGGER_H
#define PILOT_DEBUG_DEBUGGER_H

#include <atomic>
#include <mutex>
#include <vector>

#include "debug/lesson_map.h"
#include "state/run_state.h"

namespace pilot::debug {

enum class stop_reason {
  entry,       // the first line, when asked to stop there
  breakpoint,  // a breakpoint on the line
  label,       // the first line of a label's routine, whose name has a breakpoint
  step,        // a step is done
  pause,       // a pause was asked for
};

// How the run goes on after a pause.
enum class resume {
  go_on,      // to the next breakpoint or the end
  step_in,    // to the next line the run stops on
  step_over,  // the same, but a U: runs its routine whole
  step_out,   // to the line after the U: of the routine paused in; at the top, as go_on
  end_run,    // the run ends before the line paused at
};

class pause_client {
 public:
  virtual ~pause_client() = default;
  // The run is paused before `line` runs; returns how it goes on. `run` may be read, as a
  // paused_view, until then.
  virtual resume paused(stop_reason why, line_no line, const run_state& run) = 0;
};

class debugger : public run_observer {
 public:
  // Watches `run` (and sets itself as its observer; an observer set before, such as the
  // browser's, is still told of everything, first). `map` is the lesson's.
  debugger(run_state& run, const lesson_map& map, pause_client& client);
  ~debugger() override;
  debugger(const debugger&) = delete;
  debugger& operator=(const debugger&) = delete;

  void stop_on_entry(bool stop) { stop_on_entry_ = stop; }

  // These may be called from any thread, at any time; they take effect from the next line.
  // The breakpoints, by pilot's lines (lesson_map::stop_line_at), replacing those set before.
  void set_line_breakpoints(const std::vector<line_no>& lines);
  // The breakpoints on labels' names, replacing those set before.
  void set_label_breakpoints(const std::vector<line_no>& lines);
  // Stops the run at the next line it stops on.
  void request_pause() { pause_asked_.store(true, std::memory_order_relaxed); }
  // Ends the run before its next line.
  void request_end() { end_asked_.store(true, std::memory_order_relaxed); }

  void line_run(line_no line) override;
  void condition_tested(line_no line, bool held) override;
  void match_done(line_no line, bool matched) override;
  void reported(int code, const char* argument, line_no line, bool fatal) override;
  void answer_awaited(line_no line, const char* target) override;

 private:
  void take_new_breakpoints();
  bool step_done() const;

  run_state& run_;
  const lesson_map& map_;
  pause_client& client_;
  run_observer* before_;  // the observer the run had

  bool stop_on_entry_ = false;
  bool entered_ = false;            // a line the run stops on has come
  resume mode_ = resume::go_on;     // since the last pause
  int depth_ = 0;                   // routine depth at the last pause
  std::vector<bool> line_breaks_;   // by pilot's line
  std::vector<bool> label_breaks_;  // by pilot's line

  std::mutex new_breaks_lock_;  // guards the two below
  std::vector<line_no> new_line_breaks_, new_label_breaks_;
  bool line_breaks_new_ = false, label_breaks_new_ = false;
  std::atomic<bool> breaks_changed_{false};
  std::atomic<bool> pause_asked_{false};
  std::atomic<bool> end_asked_{false};
};

}  // namespace pilot::debug

#endif  // PILOT_DEBUG_DEBUGGER_H
