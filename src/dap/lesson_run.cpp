// src/dap/lesson_run.cpp: the debugged lesson's thread, its output and its answers.
#include "dap/lesson_run.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>

#include "run/driver.h"
#include "state/report.h"

namespace pilot::dap {

namespace {

// The lesson's output between two looks is handed over at least this often, so a long
// stretch without answers shows as it goes.
constexpr auto OUTPUT_INTERVAL = std::chrono::milliseconds(50);
constexpr unsigned LINES_BETWEEN_LOOKS = 256;

}  // namespace

// The lesson's output: to the client's terminal, or to the client as output events. Of the
// latter, the last line is held until more comes, the run pauses or waits, or ends: the line
// that ends a failed run is its fatal report, which goes as "stderr".
class lesson_run::client_output : public output {
 public:
  client_output(run_events& events, int terminal) : events_(events), terminal_(terminal) {
    line_buffered = terminal >= 0;
  }
  ~client_output() override { flush(); }

  // Hands over everything printed so far.
  void hand_over() {
    flush();
    if (!held_.empty()) events_.printed(held_, false);
    held_.clear();
  }
  // The run is over: `failed` when it ended with a fatal report.
  void finish(bool failed) {
    flush();
    if (held_.empty()) return;
    bool fatal = failed &&
                 std::string_view(held_).substr(0, FATAL_REPORT_START.size()) == FATAL_REPORT_START;
    events_.printed(held_, fatal);
    held_.clear();
  }

 protected:
  bool deliver(const char* data, size_t count) override {
    if (terminal_ >= 0) {
      return write_to_terminal(data, count);
    }
    held_.append(data, count);
    size_t end = held_.size();
    if (end > 0 && held_[end - 1] == '\n') end--;
    size_t last_line = held_.rfind('\n', end == 0 ? 0 : end - 1);
    if (last_line == std::string::npos || end == 0) return true;
    events_.printed(std::string_view(held_).substr(0, last_line + 1), false);
    held_.erase(0, last_line + 1);
    return true;
  }

 private:
  bool write_to_terminal(const char* data, size_t count) {
    while (count > 0) {
      ssize_t n = ::send(terminal_, data, count, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return true;  // the terminal closed: the lesson goes on without it
      data += n;
      count -= static_cast<size_t>(n);
    }
    return true;
  }

  run_events& events_;
  int terminal_;
  std::string held_;
};

// The learner's answers: those given at the launch, then (when none were given) those the
// client sends, waited for; or the client's terminal.
class lesson_run::client_answers : public answer_source {
 public:
  client_answers(const run_settings& settings, run_events& events, client_output& out)
      : events_(events), out_(out), terminal_(settings.terminal) {
    for (const std::string& answer : settings.answers) queued_ += answer + "\n";
    ended_ = settings.answers_given;
  }
  void add(std::string_view text) {
    std::lock_guard<std::mutex> hold(lock_);
    queued_.append(text);
    queued_ += '\n';
    more_.notify_all();
  }
  void close() {
    std::lock_guard<std::mutex> hold(lock_);
    ended_ = true;
    more_.notify_all();
  }

 protected:
  size_t refill(unsigned char* into, size_t room, bool& ended) override {
    if (terminal_ >= 0) return from_terminal(into, room, ended);
    std::unique_lock<std::mutex> hold(lock_);
    if (queued_.size() == taken_ && !ended_) {
      hold.unlock();
      out_.hand_over();
      events_.waiting_for_answer();
      hold.lock();
      more_.wait(hold, [this] { return queued_.size() > taken_ || ended_; });
    }
    size_t count = std::min(room, queued_.size() - taken_);
    std::memcpy(into, queued_.data() + taken_, count);
    taken_ += count;
    if (taken_ == queued_.size()) queued_.clear(), taken_ = 0;
    if (count == 0) ended = true;
    return count;
  }

 private:
  size_t from_terminal(unsigned char* into, size_t room, bool& ended) {
    for (;;) {
      ssize_t n = ::recv(terminal_, into, room, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) ended = true;
      return n > 0 ? static_cast<size_t>(n) : 0;
    }
  }

  run_events& events_;
  client_output& out_;
  int terminal_;
  std::mutex lock_;
  std::condition_variable more_;
  std::string queued_;
  size_t taken_ = 0;
  bool ended_ = false;
};

// Hands the output over every so often during a long stretch without answers.
class lesson_run::output_clock : public run_observer {
 public:
  explicit output_clock(std::function<void()> hand_over) : hand_over_(std::move(hand_over)) {}
  void line_run(line_no) override {
    if (++lines_ < LINES_BETWEEN_LOOKS) return;
    lines_ = 0;
    auto now = std::chrono::steady_clock::now();
    if (now - last_ < OUTPUT_INTERVAL) return;
    last_ = now;
    hand_over_();
  }
  void condition_tested(line_no, bool) override {}

 private:
  std::function<void()> hand_over_;
  unsigned lines_ = 0;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

namespace {

// The run, with `first` as its observer: the debugger made over it tells `first` of each
// line before it looks at the line itself.
run_state& observed_by(run_state& run, run_observer& first) {
  run.observer = &first;
  return run;
}

}  // namespace

lesson_run::lesson_run(std::unique_ptr<file_source> lesson, const debug::lesson_map& map,
                       const run_settings& settings, run_events& events)
    : lesson_(std::move(lesson)),
      map_(map),
      events_(events),
      terminal_(settings.terminal),
      out_(std::make_unique<client_output>(events, settings.terminal)),
      answers_(std::make_unique<client_answers>(settings, events, *out_)),
      run_(*out_, *answers_),
      clock_(std::make_unique<output_clock>([this] { out_->hand_over(); })),
      debugger_(observed_by(run_, *clock_), map, *this) {
  debugger_.stop_on_entry(settings.stop_on_entry);
}

lesson_run::~lesson_run() { end(); }

void lesson_run::start() {
  thread_ = std::thread([this] { run_whole(); });
}

void lesson_run::run_whole() {
  int status = run_program(run_, *lesson_);
  out_->finish(run_.stop == run_stop::failed);
  if (terminal_ >= 0) ::shutdown(terminal_, SHUT_RDWR);  // the terminal's command ends
  events_.ended(status);
}

debug::resume lesson_run::paused(debug::stop_reason why, line_no line, const run_state& run) {
  out_->hand_over();
  debug::paused_view view = debug::view_of(run, map_, line);
  std::unique_lock<std::mutex> hold(lock_);
  if (ending_) return debug::resume::end_run;
  paused_ = true;
  resume_given_ = false;
  hold.unlock();
  events_.paused(why, view);
  hold.lock();
  resumed_.wait(hold, [this] { return resume_given_ || ending_; });
  paused_ = false;
  return ending_ ? debug::resume::end_run : how_;
}

bool lesson_run::go_on(debug::resume how) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!paused_ || resume_given_) return false;
  how_ = how;
  resume_given_ = true;
  resumed_.notify_all();
  return true;
}

void lesson_run::answer(std::string_view text) { answers_->add(text); }

void lesson_run::end() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    ending_ = true;
    resumed_.notify_all();
  }
  debugger_.request_end();
  answers_->close();
  if (terminal_ >= 0) ::shutdown(terminal_, SHUT_RDWR);
  if (thread_.joinable()) thread_.join();
}

}  // namespace pilot::dap
