// tools/pilot-web/debug_exports.cpp: a lesson run under the debugger, in the playground's
// module only: the library's debugger (src/debug/) over the page's observer, its pauses
// awaited from the page.
//
// The run is the page's run (page_io.h), with the debugger as its observer. At a pause the
// module hands the page the paused state as JSON and suspends (Asyncify) until the page says
// how to go on. The page's commands (a pause asked for, breakpoints changed) can only reach
// the worker's script while the module waits: for an answer, at a pause, or when the run lets
// the page in, about every LET_PAGE_IN_MS of a run that goes on without waiting. The script
// then writes 1 in a word of the module's memory, which the run looks at before every line
// and which costs it a load; a run that is not debugged has none of this.
#include <emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_source.h"
#include "debug/debugger.h"
#include "debug/lesson_map.h"
#include "debug/paused_view.h"
#include "page_io.h"
#include "run/driver.h"
#include "state/report.h"
#include "state/run_state.h"

namespace pilot::web {
namespace {

// The clock is looked at every so many lines, as a look costs more than running a line.
constexpr unsigned LINES_BETWEEN_CLOCK_LOOKS = 1024;
// A run that goes on without waiting lets the page's commands in this often (ms).
constexpr double LET_PAGE_IN_MS = 50;

// Written 1 by the worker's script when it holds commands for the run; 0 once they are taken.
// The script writes it only while the module waits, never while a line runs.
volatile int page_has_commands = 0;

// How the run goes on, by the number the page's answer has in the list in
// wait_for_page_resume.
constexpr debug::resume RESUMES[] = {debug::resume::go_on, debug::resume::step_in,
                                     debug::resume::step_over, debug::resume::step_out};

const char* reason_name(debug::stop_reason why) {
  switch (why) {
    case debug::stop_reason::entry: return "entry";
    case debug::stop_reason::breakpoint: return "breakpoint";
    case debug::stop_reason::label: return "label";
    case debug::stop_reason::step: return "step";
    case debug::stop_reason::pause: return "pause";
  }
  return "pause";
}

// The word the page writes into when it holds commands.
EM_JS(void, tell_page_debugging, (volatile int* mailbox), { Module.pilotDebugStarted(mailbox); });

// The page's commands: 1 when a pause is asked for, plus 2 when the breakpoints changed.
EM_JS(int, take_page_commands, (), { return Module.pilotTakeCommands(); });

// The breakpoints, the editor's lines one a line, in memory that the caller frees.
EM_JS(char*, take_page_breakpoints, (), {
  const bytes = new TextEncoder().encode(Module.pilotTakeBreakpoints());
  const at = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, at);
  HEAPU8[at + bytes.length] = 0;
  return at;
});

// Where each breakpoint asked for stops the run: [{"asked":A,"line":L}], L the editor's line
// of the first line the run stops on at or after A, 0 when there is none.
EM_JS(void, tell_page_breakpoints, (const char* json),
      { Module.pilotBreakpointsPlaced(UTF8ToString(json)); });

// The run is paused (`why`, the state in `view`); waits for the page's word on how it goes on.
EM_ASYNC_JS(int, wait_for_page_resume, (const char* why, const char* view), {
  const how = await Module.pilotPaused(UTF8ToString(why), UTF8ToString(view));
  return Math.max(0, [ 'continue', 'stepIn', 'stepOver', 'stepOut' ].indexOf(how));
});

// Lets the worker take the messages that wait for it, and comes back.
EM_ASYNC_JS(void, let_page_in, (), { await Module.pilotLetIn(); });

// The debugged run's side of the page: the page's observer told of everything first (it is
// the observer before the debugger); the page's commands taken before each line; the pauses
// handed to the page.
class page_debug_session : public run_observer, public debug::pause_client {
 public:
  page_debug_session(page_observer& page, output& out, const debug::lesson_map& map)
      : page_(page), out_(out), map_(map) {}

  void watch(debug::debugger& debugger) {
    debugger_ = &debugger;
    page_has_commands = 0;  // what a run before left is not this one's
    tell_page_debugging(&page_has_commands);
    take_breakpoints();
  }

  void line_run(line_no line) override {
    page_.line_run(line);
    if (++lines_since_look_ >= LINES_BETWEEN_CLOCK_LOOKS) {
      lines_since_look_ = 0;
      double now = emscripten_get_now();
      if (now - last_let_in_ms_ >= LET_PAGE_IN_MS) {
        let_page_in();
        last_let_in_ms_ = emscripten_get_now();
      }
    }
    if (page_has_commands != 0) take_commands();
  }
  void condition_tested(line_no line, bool held) override { page_.condition_tested(line, held); }
  void match_done(line_no line, bool matched) override { page_.match_done(line, matched); }
  void reported(int code, const char* argument, line_no line, bool fatal) override {
    page_.reported(code, argument, line, fatal);
  }
  void answer_awaited(line_no line, const char* target) override {
    page_.answer_awaited(line, target);
  }

  debug::resume paused(debug::stop_reason why, line_no line, const run_state& run) override {
    out_.flush();
    std::string view = debug::view_json(debug::view_of(run, map_, line));
    int how = wait_for_page_resume(reason_name(why), view.c_str());
    take_commands();  // breakpoints changed while paused
    if (how < 0 || static_cast<size_t>(how) >= std::size(RESUMES)) how = 0;
    return RESUMES[how];
  }

 private:
  void take_commands() {
    page_has_commands = 0;
    int commands = take_page_commands();
    if ((commands & 2) != 0) take_breakpoints();
    if ((commands & 1) != 0) debugger_->request_pause();
  }

  // The page's breakpoints, on the lines the run stops on; the page is told where they went.
  void take_breakpoints() {
    char* text = take_page_breakpoints();
    std::vector<line_no> lines;
    std::string placed = "[";
    for (const char* at = text; *at != '\0';) {
      char* end = nullptr;
      long long asked = std::strtoll(at, &end, 10);
      if (end == at) break;
      at = *end == '\n' ? end + 1 : end;
      if (asked < 1) continue;
      line_no stop = map_.stop_line_at(static_cast<line_no>(asked));
      if (stop != 0) lines.push_back(stop);
      if (placed.size() > 1) placed += ',';
      placed += "{\"asked\":" + std::to_string(asked) +
                ",\"line\":" + std::to_string(stop != 0 ? map_.place(stop).physical : 0) + "}";
    }
    std::free(text);
    placed += ']';
    debugger_->set_line_breakpoints(lines);
    tell_page_breakpoints(placed.c_str());
  }

  page_observer& page_;
  output& out_;
  const debug::lesson_map& map_;
  debug::debugger* debugger_ = nullptr;
  unsigned lines_since_look_ = 0;
  double last_let_in_ms_ = 0;
};

}  // namespace

extern "C" {

// Runs the lesson `program` (`length` bytes) as pilot_web_run does, under the debugger: it
// stops at the page's breakpoints (which the page gives and changes through the worker's
// script), at the first line when `stop_on_entry` is not 0, and where the page's steps and
// pause end, and waits there for the page. Stores the number of the last line run in
// `*last_line` and returns the exit status.
EMSCRIPTEN_KEEPALIVE int pilot_web_debug(const char* program, size_t length, int trace,
                                         int stop_on_entry, int* last_line) {
  *last_line = 0;
  try {
    std::string_view lesson(program, length);
    debug::lesson_map map;
    memory_source for_map(lesson);
    map.read(for_map);
    page_output out;
    page_answers answers;
    page_observer observer(out, lesson);
    answers.tell(&observer);
    run_state run(out, answers);
    run.trace = trace != 0;
    page_debug_session session(observer, out, map);
    run.observer = &session;
    debug::debugger debugger(run, map, session);
    debugger.stop_on_entry(stop_on_entry != 0);
    session.watch(debugger);
    memory_source source(lesson);
    int status = run_program(run, source);
    *last_line = static_cast<int>(observer.last_line());
    observer.run_over();
    return status;
  } catch (const std::bad_alloc&) {  // before the run could start, as the pilot command says
    write_fatal_report(ERR_NO_MEMORY, hand_to_page);
    return RUN_FAILED;
  }
}

}  // extern "C"

}  // namespace pilot::web
