// src/debug/paused_view.cpp: a paused run read as values.
#include "debug/paused_view.h"

#include <cstring>

#include "sys/json_text.h"

namespace pilot::debug {

namespace {

// Copies a paused run into plain values and writes those as JSON. view_of reads the run's state,
// and asks the map for each line's place in the file and for the routine each U: line uses.
// view_json works from that copy alone and needs neither the run nor the map, so it may be called
// after the run has gone on. The append helpers write pieces of an object into one string, and the
// braces and commas around them are shared out between helper and caller.
view_line line_at(const lesson_map& map, line_no line) { return {line, map.place(line)}; }

// Writes the members without braces, so that the caller can add more to the same object, as
// view_json does for the view itself and for each routine.
void append_line(std::string& out, const view_line& at) {
  out += "\"line\":" + std::to_string(at.line) +
         ",\"physical\":" + std::to_string(at.place.physical) +
         ",\"column\":" + std::to_string(at.place.column);
}

void append_variables(std::string& out, const char* key, const std::vector<view_variable>& vars,
                      bool numbers) {
  // Begins with a comma, so it must follow another member of the object. An empty list still gives
  // its key, with [].
  out += ",\"";
  out += key;
  out += "\":[";
  for (size_t i = 0; i < vars.size(); i++) {
    if (i > 0) out += ',';
    out += "{\"name\":";
    append_json_string(out, vars[i].name);
    out += ",\"text\":";
    append_json_string(out, vars[i].text);
    if (numbers) out += ",\"number\":" + std::to_string(vars[i].number);
    out += '}';
  }
  out += ']';
}

}  // namespace

paused_view view_of(const run_state& run, const lesson_map& map, line_no line) {
  paused_view view;
  view.at = line_at(map, line);
  // Index 0 is the outermost use, so the last entry is the routine the run is in. The stack keeps
  // the line of the U:, and the map turns that line into the routine's name.
  for (int i = 0; i < run.routine_depth; i++) {
    line_no use = run.routine_stack[i].line;
    view.routines.push_back({line_at(map, use), std::string(map.routine_used_on(use))});
  }
  run.symbols.each([&view](const symbol& v) {
    // strnlen keeps the copy within MAX_TEXT_CHARS even if no null comes before that. Names that
    // begin with '#' go to the numbers, all others to the texts.
    view_variable var{v.name, std::string(v.text(), strnlen(v.text(), MAX_TEXT_CHARS)), v.number};
    (v.name[0] == '#' ? view.numbers : view.texts).push_back(std::move(var));
  });
  view.answer.assign(run.answer, strnlen(run.answer, MAX_TEXT_CHARS));
  view.match_flag = run.match_flag;
  view.cond_flag = run.cond_flag;
  return view;
}

std::string view_json(const paused_view& view) {
  std::string out = "{";
  append_line(out, view.at);
  out += ",\"routines\":[";
  for (size_t i = 0; i < view.routines.size(); i++) {
    if (i > 0) out += ',';
    out += '{';
    append_line(out, view.routines[i].use);
    out += ",\"routine\":";
    append_json_string(out, view.routines[i].routine);
    out += '}';
  }
  out += ']';
  append_variables(out, "texts", view.texts, false);
  // Only here is the number written beside the text: #N at 2 gives "text":"2" and "number":2.
  append_variables(out, "numbers", view.numbers, true);
  out += ",\"answer\":";
  append_json_string(out, view.answer);
  out += ",\"match\":" + std::to_string(view.match_flag);
  out += ",\"condition\":" + std::to_string(view.cond_flag);
  out += '}';
  return out;
}

}  // namespace pilot::debug
