// src/dap/session.cpp: the requests of the debug protocol, and the run's events as its
// messages.
#include "dap/session.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/line_splitter.h"

namespace pilot::dap {

namespace {

// The run's state as three scopes, whatever the frame: a lesson's variables are all global.
constexpr int64_t TEXTS_SCOPE = 1;
// These numbers go out as variablesReference in scopes() and come back in variables(). They start
// at 1 because the protocol takes 0 to mean that there is nothing to open.
constexpr int64_t NUMBERS_SCOPE = 2;
constexpr int64_t STATE_SCOPE = 3;
constexpr int64_t THREAD_ID = 1;
// How long the client's terminal may take to run pilot-dap --terminal and reach the adapter.
constexpr int TERMINAL_WAIT_MS = 10000;

// Falls back to the path as given when it can't be resolved, for instance because no such file
// exists, so the caller always has something to compare. With a null second argument realpath
// allocates the result, hence the free.
std::string real_path(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string result(real);
  std::free(real);
  return result;
}

std::string base_name(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string in_quotes(const std::string& text) { return "'" + text + "'"; }

// The words are those the protocol knows for a stopped event, so they can't be reworded freely.
// The return behind the switch serves a value outside the enumeration.
const char* reason_name(debug::stop_reason why) {
  switch (why) {
    case debug::stop_reason::entry: return "entry";
    case debug::stop_reason::breakpoint: return "breakpoint";
    case debug::stop_reason::label: return "function breakpoint";
    case debug::stop_reason::step: return "step";
    case debug::stop_reason::pause: return "pause";
  }
  return "pause";
}

// Each feature set to true has its branch in take_request(); turn one on only together with its
// handler. With no exception filters offered, setExceptionBreakpoints is answered there with an
// empty list.
json capabilities() {
  return {{"supportsConfigurationDoneRequest", true},
          {"supportsFunctionBreakpoints", true},
          {"supportsConditionalBreakpoints", false},
          {"supportsHitConditionalBreakpoints", false},
          {"supportsEvaluateForHovers", true},
          {"supportsStepBack", false},
          {"supportsSetVariable", false},
          {"supportsRestartFrame", false},
          {"supportsGotoTargetsRequest", false},
          {"supportsStepInTargetsRequest", false},
          {"supportsCompletionsRequest", false},
          {"supportsRestartRequest", false},
          {"supportsExceptionOptions", false},
          {"supportsValueFormattingOptions", false},
          {"supportsExceptionInfoRequest", false},
          {"supportTerminateDebuggee", false},
          {"supportsDelayedStackTraceLoading", false},
          {"supportsLoadedSourcesRequest", false},
          {"supportsLogPoints", false},
          {"supportsTerminateThreadsRequest", false},
          {"supportsSetExpression", false},
          {"supportsTerminateRequest", true},
          {"supportsDataBreakpoints", false},
          {"supportsReadMemoryRequest", false},
          {"supportsDisassembleRequest", false},
          {"supportsCancelRequest", false},
          {"supportsBreakpointLocationsRequest", false},
          {"supportsSteppingGranularity", false},
          {"supportsInstructionBreakpoints", false},
          {"exceptionBreakpointFilters", json::array()}};
}

// Gives a reference into `request`, so the request must outlive it. Missing arguments, or ones
// that are no object, yield the static empty object, which lets handlers call value() and
// contains() without a check of their own.
const json& arguments_of(const json& request) {
  static const json none = json::object();
  auto found = request.find("arguments");
  return found != request.end() && found->is_object() ? *found : none;
}

// A variablesReference of 0 marks the variable as a leaf, which the client can't expand.
json variable(const std::string& name, const std::string& value, const char* type) {
  return {{"name", name}, {"value", value}, {"type", type}, {"variablesReference", 0}};
}

// Shows the typed text only where it differs from the number printed plainly: 5 typed as "5" gives
// 5, while 5 typed as "05" gives 5 (typed '05').
std::string number_value(const debug::view_variable& v) {
  std::string value = std::to_string(v.number);
  if (v.text != value) value += " (typed " + in_quotes(v.text) + ")";
  return value;
}

}  // namespace

// The channel is kept by reference and must outlive the session, as it does in serve(), where it
// is declared first.
session::session(channel& out, std::string self) : out_(out), self_(std::move(self)) {}

// The run's thread calls back into this object, and state_lock_ and view_, declared behind run_,
// would be destroyed before it. Ending the run here, which waits for its thread, keeps those calls
// off dead members. The terminal is closed last, since the run reads and writes there.
session::~session() {
  if (run_) run_->end();
  if (terminal_ >= 0) ::close(terminal_);
}

void session::take_body(const std::string& body) {
  // With exceptions turned off, a body that can't be parsed comes back as a discarded value, which
  // the next line tests.
  json message = json::parse(body, nullptr, false);
  if (message.is_discarded() || !message.is_object()) {
    out_.log("pilot-dap: passed over a message that is no JSON object");
    out_.output("console", "pilot-dap: passed over a message that is no JSON object\n");
    return;
  }
  std::string type = message.contains("type") && message["type"].is_string()
                         ? message["type"].get<std::string>()
                         : "";
  // A response is never answered in turn, not even one that take_response() ignores.
  if (type == "response") return take_response(message);
  if (type != "request" || !message.contains("command") || !message["command"].is_string()) {
    out_.error_response(message,
                        "pilot-dap takes requests: a message with \"type\": \"request\" "
                        "and a \"command\"");
    return;
  }
  // Handlers read arguments with at(), get() and value(), which throw on a missing key or a wrong
  // type. Catching that here turns a malformed request into an error response, and the session
  // goes on.
  try {
    take_request(message);
  } catch (const json::exception& e) {
    out_.error_response(message,
                        std::string("the request's arguments are not as expected: ") + e.what());
  }
}

void session::take_bad_frame(const frame_event& event) {
  out_.log("pilot-dap: passed over " + event.problem);
  out_.output("console", "pilot-dap: passed over " + event.problem + "\n");
}

// quiet_ is set first, so that what the ending run still prints or reports is dropped instead of
// sent to a client that has left. The lock is released before end(): that call waits for the run's
// thread, whose callbacks take the same lock, and holding it would block both.
void session::client_gone() {
  {
    std::lock_guard<std::mutex> hold(state_lock_);
    quiet_ = true;
  }
  if (run_) run_->end();
}

void session::take_request(const json& request) {
  const std::string command = request["command"].get<std::string>();
  const json& args = arguments_of(request);
  if (command == "initialize") return initialize(request, args);
  // Placed behind the initialize branch, so initialize is the one request accepted before the
  // session is initialized.
  if (!initialized_) return out_.error_response(request, "the session is not initialized yet");
  if (command == "launch") return launch(request, args);
  if (command == "attach")
    return out_.error_response(request, "pilot-dap launches lessons; it attaches to none");
  if (command == "setBreakpoints") return set_breakpoints(request, args);
  if (command == "setFunctionBreakpoints") return set_function_breakpoints(request, args);
  if (command == "setExceptionBreakpoints")
    return out_.response(request, {{"breakpoints", json::array()}});
  if (command == "configurationDone") return configuration_done(request);
  if (command == "threads") return threads(request);
  if (command == "stackTrace") return stack_trace(request, args);
  if (command == "scopes") return scopes(request, args);
  if (command == "variables") return variables(request, args);
  if (command == "evaluate") return evaluate(request, args);
  // The four ways to go on share step() and differ only in the resume value handed to the run.
  if (command == "continue") return step(request, debug::resume::go_on);
  if (command == "next") return step(request, debug::resume::step_over);
  if (command == "stepIn") return step(request, debug::resume::step_in);
  if (command == "stepOut") return step(request, debug::resume::step_out);
  if (command == "pause") return pause(request);
  if (command == "disconnect") return finish(request, true);
  if (command == "terminate") return finish(request, false);
  out_.error_response(request, "pilot-dap does not know the request '" + command + "'");
}

// Handles the answer to the runInTerminal request that launch() sent. On success it waits here for
// the terminal to connect, and no other message is handled meanwhile. On failure the lesson still
// starts, with its answers typed in the debug console.
void session::take_response(const json& response) {
  // terminal_request_ is non-negative only while listener_ is set, so this test also guards the
  // use of listener_ below. Setting it back to -1 makes a repeated response fall through here.
  if (terminal_request_ < 0 || response.value("request_seq", int64_t{-1}) != terminal_request_)
    return;
  terminal_request_ = -1;
  if (response.value("success", false)) terminal_ = listener_->accept_one(TERMINAL_WAIT_MS);
  listener_.reset();
  if (terminal_ < 0) {
    out_.output("console",
                "pilot-dap: the terminal did not start; type the answers in the debug "
                "console\n");
  }
  settings_.terminal = terminal_;
  // Set with or without a terminal: it says that the wait is over, not that a terminal is there.
  terminal_ready_ = true;
  start_when_ready();
}

// Sends only the response. The initialized event waits for the end of launch(), because
// breakpoints can't be checked before the lesson's map is read.
void session::initialize(const json& request, const json& args) {
  if (initialized_) return out_.error_response(request, "initialize came twice");
  initialized_ = true;
  lines_from_1_ = args.value("linesStartAt1", true);
  columns_from_1_ = args.value("columnsStartAt1", true);
  client_runs_terminals_ = args.value("supportsRunInTerminalRequest", false);
  out_.response(request, capabilities());
}

void session::launch(const json& request, const json& args) {
  if (launched_) return out_.error_response(request, "the lesson is launched already");
  if (!args.contains("program") || !args["program"].is_string() ||
      args["program"].get<std::string>().empty())
    return out_.error_response(request, "launch needs \"program\": the lesson's path");
  program_ = args["program"].get<std::string>();
  // The lesson is opened twice: this source is kept for the run, and for_map is read through to
  // build the map, so the run's own source is still unread when it starts.
  auto lesson = std::make_unique<file_source>();
  if (!lesson->open(program_.c_str()))
    return out_.error_response(request, "cannot open the lesson '" + program_ +
                                            "': " + std::strerror(lesson->open_error()));
  file_source for_map;
  if (!for_map.open(program_.c_str()) || !map_.read(for_map))
    return out_.error_response(request, "cannot read the lesson '" + program_ + "'");
  // set_breakpoints() compares against this path, so a lesson launched by a relative path is still
  // known when the client names it by its absolute one.
  program_real_ = real_path(program_);
  lesson_ = std::move(lesson);
  settings_.stop_on_entry = args.value("stopOnEntry", false);
  if (args.contains("answers")) {
    const json& answers = args["answers"];
    if (!answers.is_array())
      return out_.error_response(request, "\"answers\" is a list of the learner's answers");
    for (const json& answer : answers) {
      if (!answer.is_string())
        return out_.error_response(request, "each of the \"answers\" is a text");
      settings_.answers.push_back(answer.get<std::string>());
    }
    // An empty list counts as given too: the run then has an input that holds no answers, and
    // evaluate() refuses typed ones.
    settings_.answers_given = true;
  }
  std::string console = args.value("console", std::string("internalConsole"));
  // Given answers win over a terminal: with both in the request, no terminal is asked for. Each
  // failure below falls back to the debug console and leaves terminal_ready_ true, so the start
  // isn't held up.
  if (!settings_.answers_given &&
      (console == "integratedTerminal" || console == "externalTerminal")) {
    if (!client_runs_terminals_) {
      out_.output("console",
                  "pilot-dap: this client runs no terminal for the lesson; type the "
                  "answers in the debug console\n");
    } else {
      listener_ = std::make_unique<terminal_listener>();
      std::string problem;
      if (!listener_->open(problem)) {
        out_.output("console",
                    "pilot-dap: " + problem + "; type the answers in the debug console\n");
        listener_.reset();
      } else {
        // Holds start_when_ready() back until take_response() has dealt with the client's answer,
        // even if configurationDone comes first.
        terminal_ready_ = false;
      }
    }
  }
  launched_ = true;
  out_.response(request);
  // Still set only when a terminal is wanted and its listener is open. The listener opens before
  // the request goes out, so the new process finds it when it connects to the path passed in
  // --terminal.
  if (listener_) {
    // The request is numbered as it is sent; the response names that number.
    json ask = {{"type", "request"},
                {"command", "runInTerminal"},
                {"arguments",
                 {{"kind", console == "externalTerminal" ? "external" : "integrated"},
                  {"title", "pilot: " + base_name(program_)},
                  {"cwd", args.value("cwd", std::string("."))},
                  {"args", {self_, "--terminal=" + listener_->path()}}}}};
    terminal_request_ = out_.send(std::move(ask));
  }
  // Tells the client to send its breakpoints and then configurationDone. It doesn't wait for the
  // terminal, whose response arrives as a later message.
  out_.event("initialized");
}

json session::source() const { return {{"name", base_name(program_)}, {"path", program_}}; }

// Replaces the lesson's line breakpoints with the list asked for and answers with one entry for
// each, in the same order. A line where nothing runs moves to the next one that does. Two
// numberings meet here: the client's editor lines, and pilot's own lines, which line_breaks_
// holds.
void session::set_breakpoints(const json& request, const json& args) {
  std::string path;
  if (args.contains("source") && args["source"].is_object())
    path = args["source"].value("path", std::string());
  // Real paths are compared, so another spelling of the path or a symbolic link still matches the
  // lesson.
  bool ours = launched_ && !path.empty() && real_path(path) == program_real_;
  std::vector<int64_t> asked;
  if (args.contains("breakpoints") && args["breakpoints"].is_array()) {
    for (const json& b : args["breakpoints"]) asked.push_back(b.at("line").get<int64_t>());
  } else if (args.contains("lines") && args["lines"].is_array()) {
    // The protocol's older form, a plain list of line numbers, used only when there is no
    // "breakpoints" list.
    for (const json& line : args["lines"]) asked.push_back(line.get<int64_t>());
  }
  json result = json::array();
  std::vector<line_no> lines;
  for (int64_t client : asked) {
    // Starts out unverified on the line asked for; the branches below correct that. Ids go on
    // counting through all requests of both kinds, so none is given twice in a session.
    json b = {{"id", next_breakpoint_id_++}, {"verified", false}, {"line", client}};
    line_no physical = static_cast<line_no>(lines_from_1_ ? client : client + 1);
    if (!ours) {
      b["message"] = launched_ ? "not the lesson being debugged" : "no lesson is launched yet";
    } else if (line_no stop = map_.stop_line_at(physical); stop == 0) {
      b["message"] = "no line runs at or after line " + std::to_string(physical);
    } else {
      debug::editor_place place = map_.place(stop);
      b["verified"] = true;
      b["line"] = client_line(place.physical);
      if (place.physical != physical)
        b["message"] =
            "moved to line " + std::to_string(place.physical) + ", the next line that runs";
      lines.push_back(stop);
    }
    if (ours) b["source"] = source();
    result.push_back(std::move(b));
  }
  // A request for another source must leave line_breaks_ alone, or setting breakpoints in some
  // other file would clear the lesson's.
  if (ours) {
    line_breaks_ = std::move(lines);
    apply_breakpoints();
  }
  out_.response(request, {{"breakpoints", result}});
}

// Function breakpoints name labels. A label can have several stop lines: the run stops at all of
// them, but the answer has room for one line and shows the first. Each request replaces the whole
// list, so an empty one clears it.
void session::set_function_breakpoints(const json& request, const json& args) {
  json result = json::array();
  std::vector<line_no> lines;
  if (args.contains("breakpoints") && args["breakpoints"].is_array()) {
    for (const json& asked : args["breakpoints"]) {
      std::string name = asked.at("name").get<std::string>();
      json b = {{"id", next_breakpoint_id_++}, {"verified", false}};
      std::vector<line_no> stops =
          launched_ ? map_.stop_lines_of_label(name) : std::vector<line_no>{};
      if (!launched_) {
        b["message"] = "no lesson is launched yet";
      } else if (stops.empty()) {
        // The star is added only when the client left it out, so both ADD and *ADD are reported as
        // *ADD.
        b["message"] = "the lesson has no label " +
                       (name.empty() || name[0] != '*' ? "*" + name : name) +
                       " with a line that runs after it";
      } else {
        b["verified"] = true;
        b["line"] = client_line(map_.place(stops[0]).physical);
        b["source"] = source();
        lines.insert(lines.end(), stops.begin(), stops.end());
      }
      result.push_back(std::move(b));
    }
  }
  label_breaks_ = std::move(lines);
  apply_breakpoints();
  out_.response(request, {{"breakpoints", result}});
}

// Passes both whole lists to the debugger. Before the run exists there is none to pass them to;
// the lists wait in their members, and start_when_ready() calls this again.
void session::apply_breakpoints() {
  if (!run_) return;
  run_->debugger().set_line_breakpoints(line_breaks_);
  run_->debugger().set_label_breakpoints(label_breaks_);
}

void session::configuration_done(const json& request) {
  configured_ = true;
  // Answered before the start, so that the response goes out ahead of the run's first events.
  out_.response(request);
  start_when_ready();
}

// Called whenever one of the conditions may have been met; the last one to arrive starts the
// lesson. As run_ is never reset, a session runs its lesson at most once.
void session::start_when_ready() {
  if (run_ || !launched_ || !configured_ || !terminal_ready_) return;
  // The cast has to be made here: run_events is a private base, and make_unique, being outside the
  // class, could not convert a session to it.
  run_ = std::make_unique<lesson_run>(std::move(lesson_), map_, settings_,
                                      static_cast<run_events&>(*this));
  // Must come before start(), or the run could pass a breakpoint on its first lines before the
  // debugger knows of it.
  apply_breakpoints();
  run_->start();
}

// The lesson is the single thread, listed whether or not it has started; its id is the one the
// stopped event names.
void session::threads(const json& request) {
  out_.response(request, {{"threads", json::array({{{"id", THREAD_ID}, {"name", "lesson"}}})}});
}

// Returns a copy, so that a handler can go on using it without the lock while the run's thread
// replaces or clears view_. Empty means not paused.
std::optional<debug::paused_view> session::paused_view() const {
  std::lock_guard<std::mutex> hold(state_lock_);
  return view_;
}

void session::stack_trace(const json& request, const json& args) {
  std::optional<debug::paused_view> view = paused_view();
  if (!view) return out_.error_response(request, "the lesson is not paused");
  // The paused line in the innermost routine, then each U: that entered a routine, the
  // innermost first; each frame named after the routine it is in.
  json frames = json::array();
  auto frame = [&](int64_t id, const debug::view_line& at, const std::string& routine) {
    frames.push_back({{"id", id},
                      {"name", routine.empty() ? "lesson" : routine},
                      {"source", source()},
                      {"line", client_line(at.place.physical)},
                      {"column", client_column(at.place.column)}});
  };
  const auto& routines = view->routines;
  frame(0, view->at, view->current_routine());
  // Each U: line lies in the routine entered before it, hence the name from i - 1. With routine A
  // entered from the lesson and B from A, frame 0 is the paused line in B, frame 1 is the U: for
  // B, named A, and frame 2 is the U: for A, named "lesson".
  for (size_t i = routines.size(); i-- > 0;)
    frame(static_cast<int64_t>(routines.size() - i), routines[i].use,
          i > 0 ? routines[i - 1].routine : "");
  size_t total = frames.size();
  size_t start = static_cast<size_t>(std::max<int64_t>(0, args.value("startFrame", int64_t{0})));
  int64_t levels = args.value("levels", int64_t{0});
  json shown = json::array();
  // A missing or zero "levels" means all the rest. Of 3 frames, startFrame 1 and levels 1 show
  // only frame 1, while totalFrames still says 3. A start behind the last frame gives an empty
  // list.
  for (size_t i = start; i < total && (levels <= 0 || static_cast<int64_t>(i - start) < levels);
       i++)
    shown.push_back(frames[i]);
  out_.response(request, {{"stackFrames", shown}, {"totalFrames", total}});
}

void session::scopes(const json& request, const json&) {
  if (!paused_view()) return out_.error_response(request, "the lesson is not paused");
  out_.response(
      request,
      {{"scopes",
        {{{"name", "Text variables"}, {"variablesReference", TEXTS_SCOPE}, {"expensive", false}},
         {{"name", "Number variables"},
          {"variablesReference", NUMBERS_SCOPE},
          {"expensive", false}},
         {{"name", "The run"},
          {"variablesReference", STATE_SCOPE},
          {"expensive", false},
          {"presentationHint", "registers"}}}}});
}

void session::variables(const json& request, const json& args) {
  std::optional<debug::paused_view> view = paused_view();
  if (!view) return out_.error_response(request, "the lesson is not paused");
  // A missing reference becomes 0, which is none of the three scopes and so ends in the error
  // below.
  int64_t scope = args.value("variablesReference", int64_t{0});
  json result = json::array();
  if (scope == TEXTS_SCOPE) {
    for (const auto& v : view->texts) result.push_back(variable(v.name, in_quotes(v.text), "text"));
  } else if (scope == NUMBERS_SCOPE) {
    for (const auto& v : view->numbers)
      result.push_back(variable(v.name, number_value(v), "number"));
  } else if (scope == STATE_SCOPE) {
    result.push_back(variable("last answer", in_quotes(view->answer), "text"));
    result.push_back(
        variable("match flag",
                 std::to_string(view->match_flag) +
                     (view->match_flag ? " (a keyword was found)" : " (no keyword was found)"),
                 "flag"));
    result.push_back(
        variable("condition flag",
                 std::to_string(view->cond_flag) +
                     (view->cond_flag ? " (the last condition held)" : " (it did not hold)"),
                 "flag"));
  } else {
    return out_.error_response(request, "no such variables");
  }
  out_.response(request, {{"variables", result}});
}

// Serves two purposes by context. In the debug console ("repl", also taken when none is named) the
// text is an answer for the lesson, whether or not it waits for one. In any other context, such as
// a hover, it is looked up as a variable's exact name; nothing is computed.
void session::evaluate(const json& request, const json& args) {
  std::string expression = args.at("expression").get<std::string>();
  std::string context = args.value("context", std::string("repl"));
  if (context != "repl") {
    // A variable's name, when paused: its value.
    std::optional<debug::paused_view> view = paused_view();
    if (!view) return out_.error_response(request, "the lesson is not paused");
    // Texts are searched first, so a name found among both kinds shows its text.
    for (const auto& v : view->texts)
      if (v.name == expression)
        return out_.response(request, {{"result", in_quotes(v.text)}, {"variablesReference", 0}});
    for (const auto& v : view->numbers)
      if (v.name == expression)
        return out_.response(request, {{"result", number_value(v)}, {"variablesReference", 0}});
    return out_.error_response(request, "no variable " + expression);
  }
  // The debug console: what is typed there is the learner's answer.
  if (settings_.answers_given)
    return out_.error_response(request, "the answers were given at the launch");
  // With a terminal connected the run takes its answers from there, so one typed in the console is
  // turned away.
  if (terminal_ >= 0) return out_.error_response(request, "the answers are typed in the terminal");
  {
    std::lock_guard<std::mutex> hold(state_lock_);
    if (over_) return out_.error_response(request, "the lesson has ended");
  }
  if (!run_) return out_.error_response(request, "the lesson has not started");
  run_->answer(expression);
  out_.response(request,
                {{"result", "answered " + in_quotes(expression)}, {"variablesReference", 0}});
}

void session::step(const json& request, debug::resume how) {
  if (!run_) return out_.error_response(request, "the lesson has not started");
  {
    std::lock_guard<std::mutex> hold(state_lock_);
    if (!view_) return out_.error_response(request, "the lesson is not paused");
    // Cleared before the run goes on, not after: the run may pause again at once, and a later
    // reset would wipe the new state that paused() has just stored.
    view_.reset();
  }
  // Called without the lock, which the run's thread needs for its next event. The answer is false
  // when the run is no longer paused, although a view was still held above.
  if (!run_->go_on(how)) return out_.error_response(request, "the lesson is not paused");
  if (how == debug::resume::go_on) return out_.response(request, {{"allThreadsContinued", true}});
  out_.response(request);
}

// Leaves a request with the debugger and answers at once. The stopped event is sent separately by
// paused(), on the run's thread.
void session::pause(const json& request) {
  if (!run_) return out_.error_response(request, "the lesson has not started");
  run_->debugger().request_pause();
  out_.response(request);
}

// Disconnect silences the run, ends it and closes the session, so serve() stops reading. Terminate
// only ends the lesson: its last events are still sent, and the session goes on until the client
// disconnects.
void session::finish(const json& request, bool disconnect) {
  if (disconnect) {
    {
      std::lock_guard<std::mutex> hold(state_lock_);
      quiet_ = true;
    }
    // Outside the block above, because end() waits for the run's thread and that thread may need
    // state_lock_ to finish.
    if (run_) run_->end();
    done_ = true;
    return out_.response(request);
  }
  // Sent first, so that the response precedes the events that the ending run sends.
  out_.response(request);
  if (run_) {
    run_->end();  // the run's end sends exited and terminated
  } else {
    out_.event("terminated");
  }
}

// Runs on the run's thread, like the three callbacks below. state_lock_ is held only to look at
// quiet_ or change the shared state, not while a message is sent.
void session::printed(std::string_view text, bool fatal) {
  {
    std::lock_guard<std::mutex> hold(state_lock_);
    if (quiet_) return;
  }
  out_.output(fatal ? "stderr" : "stdout", std::string(text));
}

void session::waiting_for_answer() {
  {
    std::lock_guard<std::mutex> hold(state_lock_);
    if (quiet_) return;
  }
  out_.output("console", "The lesson waits for an answer: type it in the debug console.\n");
}

void session::paused(debug::stop_reason why, const debug::paused_view& view) {
  {
    std::lock_guard<std::mutex> hold(state_lock_);
    // Stored before the stopped event goes out: the client asks for the stack and variables as
    // soon as it sees that event, and would be told that the lesson isn't paused.
    view_ = view;
    if (quiet_) return;
  }
  out_.event("stopped", {{"reason", reason_name(why)},
                         {"threadId", THREAD_ID},
                         {"allThreadsStopped", true},
                         {"description", std::string("Paused on line ") +
                                             std::to_string(view.at.place.physical)}});
}

void session::ended(int status) {
  {
    std::lock_guard<std::mutex> hold(state_lock_);
    // Cleared even when nothing is sent, so that later requests for state are refused. over_ makes
    // evaluate() turn down answers that no one would read.
    view_.reset();
    over_ = true;
    if (quiet_) return;
  }
  // The exit status goes first, since terminated tells the client that debugging is over.
  out_.event("exited", {{"exitCode", status}});
  out_.event("terminated");
}

}  // namespace pilot::dap
