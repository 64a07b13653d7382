// src/debug/debugger_test.cpp: where a debugged run stops, what it shows there, and that it
// prints what a plain run prints.
#include "debug/debugger.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/byte_source.h"
#include "debug/paused_view.h"
#include "run/driver.h"
#include "run/text_run.h"

namespace pilot::debug {
namespace {

// Runs small lessons under a debugger whose client answers from a script, and compares where the
// run paused, what it showed there and what it printed with what is expected. debugged_run holds
// the lesson, its map, the run and the client together; go makes the debugger for one run only, so
// options and breakpoints are set in the callback it is given. Besides stepping and breakpoints,
// the tests cover changes made during a pause, ending a run, agreement with a plain run, an
// observer set earlier, and the lesson map by itself.
struct pause_seen {
  stop_reason why;
  line_no line;
  std::string routine;  // the routine paused in
};

// A client that resumes each pause as the script says (go on when the script is used up)
// and keeps what it saw.
class scripted_client : public pause_client {
 public:
  explicit scripted_client(const lesson_map& map, std::vector<resume> script)
      : map_(map), script_(std::move(script)) {}
  resume paused(stop_reason why, line_no line, const run_state& run) override {
    // The view is taken at the pause and kept, because the run's state will have moved on by the
    // time a test looks at it.
    paused_view view = view_of(run, map_, line);
    seen.push_back({why, line, view.current_routine()});
    views.push_back(std::move(view));
    // The count includes this pause, so the first one gives 1. It runs before the answer is
    // returned, while the run is still held.
    if (on_pause) on_pause(seen.size());
    // With a script of 4, pauses 1 to 4 take entries 0 to 3 and the fifth goes on. An empty script
    // lets the run go on from each pause.
    if (seen.size() > script_.size()) return resume::go_on;
    return script_[seen.size() - 1];
  }
  std::vector<pause_seen> seen;
  std::vector<paused_view> views;
  std::function<void(size_t)> on_pause;

 private:
  const lesson_map& map_;
  std::vector<resume> script_;
};

struct debugged_run {
  debugged_run(std::string program, std::string answers, std::vector<resume> script)
      : program_(std::move(program)),
        source_(program_),
        in_(std::move(answers)),
        client(map, std::move(script)) {
    // The map reads through a source of its own, so source_ is still unread when the run starts.
    memory_source for_map(program_);
    map.read(for_map);
  }
  // The debugger lives only during this call, so a pointer to it kept by set_up must not be used
  // after go returns. What the client saw stays in the client.
  int go(const std::function<void(debugger&)>& set_up, bool keep_lines = true) {
    run.keep_lines = keep_lines;
    debugger d(run, map, client);
    set_up(d);
    return run_program(run, source_);
  }
  std::vector<line_no> lines() const {
    std::vector<line_no> paused_at;
    for (const pause_seen& p : client.seen) paused_at.push_back(p.line);
    return paused_at;
  }

  // The order of these members matters, as they are built in it: source_ is made from program_,
  // run from out and in_, and client from map.
  std::string program_;
  memory_source source_;
  string_output out;
  string_answers in_;
  run_state run{out, in_};
  lesson_map map;
  scripted_client client;
};

// A lesson with a routine used twice, a loop, and an answer matched.
const char* const LESSON =
    "R: a remark\n"      // 1
    "C: #N = 0\n"        // 2
    "*TOP\n"             // 3
    "U: *TWICE\n"        // 4
    "C: #N = #N + 1\n"   // 5
    "J(#N < 2): *TOP\n"  // 6
    "A: $NAME\n"         // 7
    "M: ann\n"           // 8
    "T:done #N\n"        // 9
    "E:\n"               // 10
    "\n"                 // 11
    "*TWICE\n"           // 12
    "T:in twice\n"       // 13
    "U: *INNER\n"        // 14
    "E:\n"               // 15
    "*INNER\n"           // 16
    "C: $S =inner\n"     // 17
    "E:\n";              // 18

TEST(Debugger, StepsIntoOverAndOutOfRoutines) {
  using r = resume;
  struct step_case {
    const char* what;
    std::vector<resume> script;  // the first pause is the entry
    std::vector<line_no> lines;  // where the run paused
  };
  const step_case cases[] = {
      {"step in follows every line it stops on, into routines",
       {r::step_in, r::step_in, r::step_in, r::step_in, r::step_in, r::step_in, r::step_in,
        r::go_on},
       {2, 4, 13, 14, 17, 18, 15, 5}},
      {"step over runs a U:'s routine whole",
       {r::step_in, r::step_over, r::step_over, r::go_on},
       {2, 4, 5, 6}},
      {"step out goes on after the U: of the routine paused in",
       {r::step_in, r::step_in, r::step_in, r::step_in, r::step_out, r::step_out, r::go_on},
       {2, 4, 13, 14, 17, 15, 5}},
      {"step out at the top goes on to the end", {r::step_out}, {2}},
  };
  for (const step_case& c : cases) {
    SCOPED_TRACE(c.what);
    debugged_run d(LESSON, "ann\n", c.script);
    EXPECT_EQ(d.go([](debugger& g) { g.stop_on_entry(true); }), 0);
    EXPECT_EQ(d.lines(), c.lines);
    EXPECT_EQ(d.client.seen[0].why, stop_reason::entry);
    // After the entry each pause must come from a step, since no breakpoint is set and no pause is
    // asked for.
    for (size_t i = 1; i < d.client.seen.size(); i++)
      EXPECT_EQ(d.client.seen[i].why, stop_reason::step);
  }
}

TEST(Debugger, BreakpointsOnLinesAndLabels) {
  debugged_run d(LESSON, "ann\n", {});
  d.go([&](debugger& g) {
    g.set_line_breakpoints({9});
    g.set_label_breakpoints(d.map.stop_lines_of_label("INNER"));
  });
  // The routine is entered twice, by the loop, and line 9 is run once.
  EXPECT_EQ(d.lines(), (std::vector<line_no>{17, 17, 9}));
  EXPECT_EQ(d.client.seen[0].why, stop_reason::label);
  EXPECT_EQ(d.client.seen[0].routine, "*INNER");
  EXPECT_EQ(d.client.seen[2].why, stop_reason::breakpoint);
  // *TWICE is used with #N at 0 and at 1; at 2 the J: no longer jumps back, hence two lines and
  // then 2.
  EXPECT_EQ(d.out.str(), "in twice\nin twice\n> done 2\n");
}

TEST(Debugger, BreakpointsSetWhilePausedAndAPauseAskedFor) {
  debugged_run d(LESSON, "ann\n", {resume::go_on, resume::go_on});
  debugger* watching = nullptr;
  // The first pause, on 5 in the loop's first pass, moves the breakpoint to 13, which the second
  // pass reaches. There the breakpoints are cleared and a pause is asked for, so the run stops on
  // 14, the next line, with pause as the reason.
  d.client.on_pause = [&](size_t count) {
    if (count == 1) watching->set_line_breakpoints({13});  // replaces the one on line 5
    if (count == 2) {
      watching->set_line_breakpoints({});
      watching->request_pause();
    }
  };
  d.go([&](debugger& g) {
    // set_up runs before the program does, so the pointer is set by the time the first pause
    // comes.
    watching = &g;
    g.set_line_breakpoints({5});
  });
  EXPECT_EQ(d.lines(), (std::vector<line_no>{5, 13, 14}));
  EXPECT_EQ(d.client.seen[2].why, stop_reason::pause);
}

TEST(Debugger, TheStateWhilePaused) {
  debugged_run d(LESSON, "ann\n", {});
  d.go([](debugger& g) { g.set_line_breakpoints({17, 7, 9}); });
  ASSERT_EQ(d.client.views.size(), 4u);
  const paused_view& inner = d.client.views[0];
  ASSERT_EQ(inner.routines.size(), 2u);
  EXPECT_EQ(inner.routines[0].use.line, 4);
  EXPECT_EQ(inner.routines[0].routine, "*TWICE");
  EXPECT_EQ(inner.routines[1].use.line, 14);
  EXPECT_EQ(inner.routines[1].routine, "*INNER");
  ASSERT_EQ(inner.numbers.size(), 1u);
  EXPECT_EQ(inner.numbers[0].name, "#N");
  EXPECT_EQ(inner.numbers[0].number, 0);
  EXPECT_TRUE(inner.texts.empty());

  EXPECT_EQ(d.client.views[2].cond_flag, 0);  // the J(#N < 2) that let the loop go
  EXPECT_EQ(d.client.views[2].answer, "");
  const paused_view& last = d.client.views[3];
  EXPECT_TRUE(last.routines.empty());
  EXPECT_EQ(last.answer, "ann");
  EXPECT_EQ(last.match_flag, 1);
  ASSERT_EQ(last.texts.size(), 2u);
  EXPECT_EQ(last.texts[0].name, "$NAME");
  EXPECT_EQ(last.texts[0].text, "ann");
  EXPECT_EQ(last.texts[1].text, "inner");
  // Pins the whole text, including the order of the keys. Texts carry no number, while #N has both
  // its text and its number.
  EXPECT_EQ(
      view_json(last),
      R"({"line":9,"physical":9,"column":1,"routines":[],"texts":[{"name":"$NAME","text":"ann"},)"
      R"({"name":"$S","text":"inner"}],"numbers":[{"name":"#N","text":"2","number":2}],)"
      R"("answer":"ann","match":1,"condition":1})");
}

TEST(Debugger, EndingTheRunKeepsThePausedLineFromRunning) {
  for (bool keep_lines : {true, false}) {
    debugged_run d(LESSON, "ann\n", {resume::end_run});
    EXPECT_EQ(d.go([](debugger& g) { g.set_line_breakpoints({13}); }, keep_lines), 0);
    EXPECT_EQ(d.out.str(), "");
  }
}

// The lines run and what they print are the plain run's, with or without the line cache.
TEST(Debugger, ADebuggedRunPrintsWhatAPlainRunPrints) {
  std::vector<resume> steps(200, resume::step_in);
  for (bool keep_lines : {true, false}) {
    // The answer does not match M: ann here, unlike in the tests above, so the comparison also
    // covers a failed match.
    debugged_run d(LESSON, "bob\n", steps);
    int status = d.go([](debugger& g) { g.stop_on_entry(true); }, keep_lines);
    text_run_result plain = run_text(LESSON, "bob\n");
    EXPECT_EQ(d.out.str(), plain.output);
    EXPECT_EQ(status, plain.status);
  }
}

// An observer set before the debugger (the browser's) is told of everything, as it is in a
// run without one.
struct telling_observer : run_observer {
  std::string seen;
  void line_run(line_no line) override { seen += "L" + std::to_string(line) + " "; }
  void condition_tested(line_no line, bool held) override {
    seen += "C" + std::to_string(line) + (held ? "+ " : "- ");
  }
  void match_done(line_no line, bool matched) override {
    seen += "M" + std::to_string(line) + (matched ? "+ " : "- ");
  }
  void reported(int code, const char*, line_no line, bool fatal) override {
    seen += (fatal ? "F" : "E") + std::to_string(code) + "@" + std::to_string(line) + " ";
  }
  void answer_awaited(line_no line, const char* target) override {
    seen += "A" + std::to_string(line) + "(" + target + ") ";
  }
};

TEST(Debugger, TheObserverBeforeItIsToldOfEverything) {
  const char* lesson = "A: $X\nM: yes\nTY:$NONE\nJ: *NOWHERE\n";
  auto seen = [&](bool debugged) {
    // The lesson has four lines, so ten steps make the debugged run pause at each stop it reaches.
    debugged_run d(lesson, "yes\n", std::vector<resume>(10, resume::step_in));
    telling_observer before;
    // Set before go, so that the debugger's constructor finds it as the earlier observer and
    // passes the calls on.
    d.run.observer = &before;
    if (debugged) {
      d.go([](debugger& g) { g.stop_on_entry(true); });
    } else {
      run_program(d.run, d.source_);
    }
    return before.seen;
  };
  std::string plain = seen(false);
  // These three checks make sure the plain run really told of an answer, a match and a fatal
  // error; without them two empty strings would pass as equal.
  EXPECT_NE(plain.find("A1($X)"), std::string::npos) << plain;
  EXPECT_NE(plain.find("M2+"), std::string::npos) << plain;
  EXPECT_NE(plain.find("F"), std::string::npos) << plain;
  EXPECT_EQ(seen(true), plain);
}

TEST(LessonMap, PhysicalLinesAgainstPilotsAndWhereBreakpointsGo) {
  // Line 2 is 300 characters long: pilot reads it as lines 2 and 3.
  std::string lesson =
      "T: one\n" + std::string("T: ") + std::string(297, 'x') + "\n\nR: note\n*L\nT: two\n";
  memory_source source(lesson);
  lesson_map map;
  ASSERT_TRUE(map.read(source));
  // Pilot's lines are one more than the six physical ones, as the long line counts twice. The
  // empty line is then 4, the remark 5, the label 6 and the last T: 7.
  EXPECT_EQ(map.lines(), 7);
  EXPECT_EQ(map.physical_lines(), 6);
  EXPECT_EQ(map.place(3).physical, 2);
  // The first piece holds 255 characters, so the second starts at column 256.
  EXPECT_EQ(map.place(3).column, 256);
  EXPECT_EQ(map.place(7).physical, 6);
  EXPECT_EQ(map.place(8).physical, 0);
  struct where {
    line_no physical;
    line_no stop;
  };
  for (where w : {where{1, 1}, where{2, 2}, where{3, 7}, where{4, 7}, where{5, 7}, where{6, 7},
                  where{7, 0}, where{0, 0}}) {
    SCOPED_TRACE(w.physical);
    EXPECT_EQ(map.stop_line_at(w.physical), w.stop);
  }
  EXPECT_EQ(map.stop_lines_of_label("L"), std::vector<line_no>{7});
  EXPECT_EQ(map.stop_lines_of_label("*L"), std::vector<line_no>{7});
  EXPECT_TRUE(map.stop_lines_of_label("M").empty());
}

}  // namespace
}  // namespace pilot::debug
