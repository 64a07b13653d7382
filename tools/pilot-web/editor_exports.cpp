// tools/pilot-web/editor_exports.cpp: what the playground's editor asks of the library, in the
// playground's module only (the learner's module leaves the checker out): the lesson as the
// editor holds it (one assist::lesson), and the answers the language server gives editors,
// from the same part (src/assist/): findings with their notes and fixes, colours, hovers,
// completions, definitions and renames.
//
// Places go both ways as offsets in the editor's whole text, in UTF-16 code units, as
// CodeMirror counts it. Answers are told to the page as values, one call to the worker's
// script a value (Module.pilot... functions that web/page/worker.js sets), never as JSON.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assist/code_actions.h"
#include "assist/completion.h"
#include "assist/diagnostics.h"
#include "assist/hover.h"
#include "assist/lesson.h"
#include "assist/navigation.h"
#include "assist/rename.h"
#include "assist/semantic_tokens.h"
#include "check/rules.h"
#include "utf16_offsets.h"

namespace pilot::web {
namespace {

constexpr auto BYTES = assist::position_encoding::utf8;

// The lesson in the editor, as last set.
assist::lesson editor_lesson("lesson.pil");
// The last tokens asked for: their count, then each token's start, end, kind and whether it
// defines its name.
std::vector<int32_t> token_values;
std::string answer_text;

EM_JS(void, tell_diagnostic,
      (int from, int to, const char* severity, const char* rule, const char* message, int finding,
       int unnecessary),
      {
        Module.pilotDiagnostic(from, to, UTF8ToString(severity), UTF8ToString(rule),
                               UTF8ToString(message), finding, unnecessary > 0);
      });
EM_JS(void, tell_note, (int at, const char* message),
      { Module.pilotNote(at, UTF8ToString(message)); });
EM_JS(void, tell_fix, (int finding, const char* title, int safe),
      { Module.pilotFix(finding, UTF8ToString(title), safe > 0); });
EM_JS(void, tell_edit, (int from, int to, const char* text),
      { Module.pilotEdit(from, to, UTF8ToString(text)); });
EM_JS(void, tell_completion,
      (const char* label, const char* kind, const char* detail, int from, int to, const char* text),
      {
        Module.pilotCompletion(UTF8ToString(label), UTF8ToString(kind), UTF8ToString(detail), from,
                               to, UTF8ToString(text));
      });
EM_JS(void, tell_range, (int from, int to), { Module.pilotRange(from, to); });

// The byte offsets of an answer's places, turned into the editor's offsets together.
class places {
 public:
  // Takes the byte offset of `position`, to be turned.
  void of(assist::text_position position) {
    const assist::lesson& l = editor_lesson;
    offsets_.push_back(l.lines().offset_of(l.text(), position, BYTES));
  }
  void reserve(size_t count) { offsets_.reserve(count); }
  void turn() {
    std::vector<size_t*> all;
    all.reserve(offsets_.size());
    for (size_t& offset : offsets_) all.push_back(&offset);
    to_utf16_offsets(editor_lesson.text(), all);
  }
  int at(size_t i) const { return static_cast<int>(offsets_[i]); }

 private:
  std::vector<size_t> offsets_;
};

assist::text_position position_at(int units) {
  const assist::lesson& l = editor_lesson;
  size_t byte = from_utf16_offset(l.text(), units < 0 ? 0 : static_cast<size_t>(units));
  return l.lines().position_of(l.text(), byte, BYTES);
}

const char* kind_name(assist::completion_kind kind) {
  switch (kind) {
    case assist::completion_kind::letter: return "letter";
    case assist::completion_kind::label: return "label";
    case assist::completion_kind::routine: return "routine";
    default: return "variable";
  }
}

// Tells each edit of `edits`.
void tell_edits(const std::vector<assist::text_edit>& edits) {
  places at;
  at.reserve(2 * edits.size());
  for (const assist::text_edit& e : edits) {
    at.of(e.range.start);
    at.of(e.range.end);
  }
  at.turn();
  for (size_t i = 0; i < edits.size(); i++)
    tell_edit(at.at(2 * i), at.at(2 * i + 1), edits[i].new_text.c_str());
}

}  // namespace

extern "C" {

// The lesson in the editor is now `text` (`length` bytes); every answer below is of it.
EMSCRIPTEN_KEEPALIVE void pilot_web_set_lesson(const char* text, size_t length) {
  editor_lesson.set_text(std::string(text, length));
}

// Checks the lesson as pilot-check checks a file with the rules it turns on by default, and
// tells each finding (its range, severity, rule, message, index and whether its lines never
// run), its notes behind it, and each fix (the index of its finding, its title, whether it is
// safe) with its edits behind it. Returns why the text cannot be checked as a lesson, or "".
EMSCRIPTEN_KEEPALIVE const char* pilot_web_check() {
  const assist::lesson& l = editor_lesson;
  const check::check_result& result = l.checked();
  std::vector<assist::diagnostic> diagnostics;
  if (result.problem.empty()) diagnostics = assist::diagnostics_of(l, BYTES);
  places at;
  for (const assist::diagnostic& d : diagnostics) {
    at.of(d.range.start);
    at.of(d.range.end);
    for (const assist::diagnostic_note& n : d.notes) at.of(n.range.start);
  }
  at.turn();
  size_t i = 0;
  for (const assist::diagnostic& d : diagnostics) {
    int from = at.at(i++);
    int to = at.at(i++);
    tell_diagnostic(from, to, check::severity_name(d.level), d.code.c_str(),
                    d.finding_message.c_str(), d.finding, d.unnecessary ? 1 : 0);
    for (const assist::diagnostic_note& n : d.notes) tell_note(at.at(i++), n.message.c_str());
  }
  if (result.problem.empty() && !result.findings.empty()) {
    assist::action_request request;
    request.whole_lesson = true;
    request.fix_all = false;
    std::vector<assist::code_action> actions = assist::code_actions(l, request, BYTES);
    // Every edit's places turned in one pass over the text.
    places edits;
    for (const assist::code_action& a : actions) {
      for (const assist::text_edit& e : a.edits) {
        edits.of(e.range.start);
        edits.of(e.range.end);
      }
    }
    edits.turn();
    size_t j = 0;
    for (const assist::code_action& a : actions) {
      tell_fix(
          a.finding, a.title.c_str(),
          a.finding >= 0 && assist::is_safe_fix(result.findings[static_cast<size_t>(a.finding)]));
      for (const assist::text_edit& e : a.edits) {
        tell_edit(edits.at(j), edits.at(j + 1), e.new_text.c_str());
        j += 2;
      }
    }
  }
  answer_text = result.problem;
  return answer_text.c_str();
}

// The kinds of the tokens, one a line, in the order of their numbers.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_token_kinds() {
  return "none\ninstruction\nconditioner\ncolon\nparen\noperator\nnumber\nvariable\nlabel\n"
         "routine\ntext\ncomment";
}
static_assert(static_cast<int>(assist::token_kind::comment) == 11,
              "pilot_web_token_kinds names every kind");

// The parts of the lesson the editor colours: their count, then the start, the end, the kind
// and whether it defines its name (1 or 0) of each; valid until the next call.
EMSCRIPTEN_KEEPALIVE const int32_t* pilot_web_tokens() {
  std::vector<assist::semantic_token> tokens = assist::semantic_tokens(editor_lesson, BYTES);
  places at;
  at.reserve(2 * tokens.size());
  for (const assist::semantic_token& t : tokens) {
    at.of({t.line, t.character});
    at.of({t.line, t.character + t.length});
  }
  at.turn();
  token_values.assign(1, static_cast<int32_t>(tokens.size()));
  for (size_t i = 0; i < tokens.size(); i++) {
    token_values.push_back(at.at(2 * i));
    token_values.push_back(at.at(2 * i + 1));
    token_values.push_back(static_cast<int32_t>(tokens[i].kind));
    token_values.push_back(tokens[i].defines ? 1 : 0);
  }
  return token_values.data();
}

// What the cursor at `at` stands on, explained in plain text; "" for nothing.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_hover(int at) {
  assist::hover h =
      assist::hover_at(editor_lesson, position_at(at), BYTES, assist::text_format::plain);
  answer_text = h.found ? h.text : "";
  return answer_text.c_str();
}

// Tells each completion that fits at `at`: what the list shows, its kind, its detail, and the
// edit that completes it.
EMSCRIPTEN_KEEPALIVE void pilot_web_complete(int at) {
  std::vector<assist::completion_item> items =
      assist::complete_at(editor_lesson, position_at(at), BYTES);
  places edits;
  edits.reserve(2 * items.size());
  for (const assist::completion_item& item : items) {
    edits.of(item.edit.range.start);
    edits.of(item.edit.range.end);
  }
  edits.turn();
  for (size_t i = 0; i < items.size(); i++) {
    tell_completion(items[i].label.c_str(), kind_name(items[i].kind), items[i].detail.c_str(),
                    edits.at(2 * i), edits.at(2 * i + 1), items[i].edit.new_text.c_str());
  }
}

// Tells the range of each definition of what the cursor at `at` names: the label line a
// jump reaches, the lines that create a variable.
EMSCRIPTEN_KEEPALIVE void pilot_web_definition(int at) {
  std::vector<assist::text_range> ranges =
      assist::find_definition(editor_lesson, position_at(at), BYTES);
  places found;
  found.reserve(2 * ranges.size());
  for (const assist::text_range& r : ranges) {
    found.of(r.start);
    found.of(r.end);
  }
  found.turn();
  for (size_t i = 0; i < ranges.size(); i++) tell_range(found.at(2 * i), found.at(2 * i + 1));
}

// The name the cursor at `at` stands on, to be renamed: tells its range and returns it as
// written, or returns "" and tells nothing; pilot_web_refusal says why not.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_prepare_rename(int at) {
  assist::rename_place place = assist::prepare_rename(editor_lesson, position_at(at), BYTES);
  answer_text = place.ok ? "" : place.refusal;
  if (!place.ok) return "";
  places range;
  range.of(place.range.start);
  range.of(place.range.end);
  range.turn();
  tell_range(range.at(0), range.at(1));
  static std::string name;
  name = place.name;
  return name.c_str();
}

// Renames what the cursor at `at` names to `new_name`: tells every edit, in order, and
// returns "", or returns why it cannot be renamed so.
EMSCRIPTEN_KEEPALIVE const char* pilot_web_rename(int at, const char* new_name) {
  assist::rename_edits edits = assist::rename_at(editor_lesson, position_at(at), new_name, BYTES);
  if (edits.ok) tell_edits(edits.edits);
  answer_text = edits.ok ? "" : edits.refusal;
  return answer_text.c_str();
}

// Why the last rename asked for was refused, or "".
EMSCRIPTEN_KEEPALIVE const char* pilot_web_refusal() { return answer_text.c_str(); }

}  // extern "C"

}  // namespace pilot::web
