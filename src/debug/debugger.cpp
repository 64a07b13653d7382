// src/debug/debugger.cpp: where a debugged run stops, and how it goes on.
#include "debug/debugger.h"

namespace pilot::debug {

namespace {

// Decides before each line whether a debugged run pauses. The constructor puts the debugger in the
// place of the run's observer, and each callback goes to the earlier observer first. line_run
// picks a stop reason, calls the client, and keeps its answer and the routine depth for step_done
// to use on later lines. The breakpoint setters only leave a copy under a lock and raise a flag;
// line_run turns the copies into tables indexed by line, which it then reads without the lock.
void mark_lines(std::vector<bool>& marks, const std::vector<line_no>& lines) {
  marks.clear();
  for (line_no line : lines) {
    if (line < 1) continue;
    if (marks.size() <= static_cast<size_t>(line)) marks.resize(static_cast<size_t>(line) + 1);
    marks[static_cast<size_t>(line)] = true;
  }
}

bool marked(const std::vector<bool>& marks, line_no line) {
  return line >= 0 && static_cast<size_t>(line) < marks.size() && marks[static_cast<size_t>(line)];
}

}  // namespace

debugger::debugger(run_state& run, const lesson_map& map, pause_client& client)
    : run_(run), map_(map), client_(client), before_(run.observer) {
  run_.observer = this;
}

debugger::~debugger() {
  // Puts the earlier observer back only if this one is still in place, so an observer set later is
  // not overwritten.
  if (run_.observer == this) run_.observer = before_;
}

void debugger::set_line_breakpoints(const std::vector<line_no>& lines) {
  std::lock_guard<std::mutex> hold(new_breaks_lock_);
  new_line_breaks_ = lines;
  // A flag of its own, because an empty list is also a change: it clears the breakpoints.
  line_breaks_new_ = true;
  breaks_changed_.store(true, std::memory_order_release);
}

void debugger::set_label_breakpoints(const std::vector<line_no>& lines) {
  std::lock_guard<std::mutex> hold(new_breaks_lock_);
  new_label_breaks_ = lines;
  label_breaks_new_ = true;
  breaks_changed_.store(true, std::memory_order_release);
}

void debugger::take_new_breakpoints() {
  std::lock_guard<std::mutex> hold(new_breaks_lock_);
  if (line_breaks_new_) mark_lines(line_breaks_, new_line_breaks_);
  if (label_breaks_new_) mark_lines(label_breaks_, new_label_breaks_);
  line_breaks_new_ = label_breaks_new_ = false;
  // Lowered under the lock the setters hold while raising it, so a list set at the same moment is
  // either taken here or raises the flag again.
  breaks_changed_.store(false, std::memory_order_relaxed);
}

// Compares the depth now with the depth at the last pause. Paused at depth 0 on a U:, step_over
// lets the routine's lines pass at depth 1 and stops back at 0. Paused at depth 2, step_out stops
// at depth 1; at depth 0 it has nothing to leave and the run goes on.
bool debugger::step_done() const {
  switch (mode_) {
    case resume::step_in: return true;
    case resume::step_over: return run_.routine_depth <= depth_;
    case resume::step_out: return depth_ > 0 && run_.routine_depth < depth_;
    default: return false;
  }
}

void debugger::line_run(line_no line) {
  if (before_ != nullptr) before_->line_run(line);
  if (end_asked_.load(std::memory_order_relaxed)) {
    run_.stop = run_stop::ended;  // the driver runs no line after a stop its observer made
    return;
  }
  if (!map_.stops_on(line)) return;
  if (breaks_changed_.load(std::memory_order_acquire)) take_new_breakpoints();
  stop_reason why;
  // The first reason that holds is the one given, so a step that lands on a breakpoint is told as
  // a breakpoint.
  if (!entered_ && stop_on_entry_) {
    why = stop_reason::entry;
  } else if (marked(line_breaks_, line)) {
    why = stop_reason::breakpoint;
  } else if (marked(label_breaks_, line)) {
    why = stop_reason::label;
  } else if (step_done()) {
    why = stop_reason::step;
  } else if (pause_asked_.load(std::memory_order_relaxed)) {
    why = stop_reason::pause;
  } else {
    entered_ = true;
    return;
  }
  entered_ = true;
  // Any pause answers a pending request. It is cleared before the client is called, so a request
  // made during the pause still counts for the next line.
  pause_asked_.store(false, std::memory_order_relaxed);
  mode_ = client_.paused(why, line, run_);
  depth_ = run_.routine_depth;
  // The request to end is read again because it may have come while the client held the run.
  if (mode_ == resume::end_run || end_asked_.load(std::memory_order_relaxed))
    run_.stop = run_stop::ended;
}

void debugger::condition_tested(line_no line, bool held) {
  if (before_ != nullptr) before_->condition_tested(line, held);
}

void debugger::match_done(line_no line, bool matched) {
  if (before_ != nullptr) before_->match_done(line, matched);
}

void debugger::reported(int code, const char* argument, line_no line, bool fatal) {
  if (before_ != nullptr) before_->reported(code, argument, line, fatal);
}

void debugger::answer_awaited(line_no line, const char* target) {
  if (before_ != nullptr) before_->answer_awaited(line, target);
}

}  // namespace pilot::debug
