// src/tester/page_record.cpp: a learner page's record: the run again, and its scenario file.
#include "tester/page_record.h"

#include "base/byte_source.h"
#include "state/run_state.h"
#include "sys/json_text.h"
#include "sys/utf8.h"
#include "tester/lesson_file.h"
#include "tester/record.h"
#include "tester/scenario_run.h"

namespace pilot::tester {

namespace {

// Blanks and control bytes of a one-line text shown in a comment become single blanks.
std::string comment_text(std::string_view text) {
  std::string out;
  for (char c : text) {
    bool space = static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    // A control byte is dropped at the start or after a blank, so "a\r\n\tb" becomes "a b" and the
    // text stays on one line.
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// "2026-12-25T17:40:12Z" as "2026-12-25 17:40" and "20261225-1740".
std::string shown_minute(const std::string& date) {
  // Sixteen characters reach to the end of the minutes; a shorter date is shown as it is, which
  // also keeps substr(11) from throwing.
  return date.size() >= 16 ? date.substr(0, 10) + " " + date.substr(11, 5) : date;
}
std::string name_minute(const std::string& date) {
  std::string digits;
  for (char c : date.substr(0, 16)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  // Twelve digits are eight of date and four of time. With any other count the digits found are
  // returned unsplit, perhaps none.
  return digits.size() == 12 ? digits.substr(0, 8) + "-" + digits.substr(8) : digits;
}

std::string lesson_stem(const std::string& name) {
  size_t dot = name.rfind('.');
  // Only the last ending goes: "a.b.txt" gives "a.b". A name whose only dot comes first, such as
  // ".txt", is kept.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

// Slashes and dots are among what is left out, so the part cannot name a folder or add an ending:
// "Ann / Lee." gives "Ann-Lee". A character of several bytes that would pass the limit is skipped,
// not cut.
std::string file_name_part(std::string_view text, std::string_view fallback) {
  std::string out;
  for (size_t i = 0; i < text.size() && out.size() < MAX_NAME_PART_BYTES; i++) {
    char c = text[i];
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    bool dash = c == ' ' || c == '\t' || c == '-' || c == '_';
    // A character outside ASCII, kept whole.
    size_t letter = static_cast<unsigned char>(c) >= 0x80 ? utf8_sequence_length(text, i) : 0;
    if (keep) {
      out += c;
    } else if (letter > 0 && out.size() + letter <= MAX_NAME_PART_BYTES) {
      out.append(text.substr(i, letter));
      // The loop's own i++ steps over the last byte of the character.
      i += letter - 1;
    } else if (dash && !out.empty() && out.back() != '-') {
      out += '-';
    }
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out.empty() ? std::string(fallback) : out;
}

page_record make_page_record(const page_record_request& request) {
  page_record record;
  scenario s;
  s.answers = request.answers;
  memory_source program(request.lesson);
  run_outcome outcome;
  ended_values values;
  // The variables are copied out in the callback, which is where the run_state is at hand; the
  // record is built from `values` afterwards.
  run_scenario_on(s, program, DEFAULT_MAX_LINES, nullptr, outcome, [&](run_state& run) {
    values = values_at_end(run, request.learner_variable, request.score_variable);
  });
  std::string learner = values.learner.value_or("");
  std::optional<record_score> score;
  if (values.score) {
    score = record_score{*values.score, std::nullopt};
    // A maximum of 0 is kept; only a negative one means that none was given.
    if (request.out_of >= 0) score->out_of = request.out_of;
  }
  // Both limits are checked before any text is made, so a run cut short by them leaves only
  // `problem` set.
  if (outcome.output_overflowed) {
    record.problem = "the lesson printed more than pilot-test keeps of a run";
    return record;
  }
  if (outcome.budget_spent) {
    record.problem = "the lesson ran more lines than pilot-test lets a run go";
    return record;
  }

  // Two parts of at most 100 bytes, two dashes, 13 for a full date and 10 for the ending make 225
  // at most. It is set first because the replay comment below quotes it.
  record.file_name = file_name_part(lesson_stem(request.lesson_name), "lesson") + "-" +
                     file_name_part(learner, "learner") + "-" + name_minute(request.date) +
                     ".scenarios";
  record_fields r;
  r.comments = {"The record of one learner's run of \"" + comment_text(request.title) +
                    "\", saved by its learner page.",
                "Replay it with: pilot-test " + record.file_name};
  r.lesson = comment_text(request.lesson_name);
  r.digest = lesson_digest(request.lesson);
  r.name = comment_text((learner.empty() ? std::string("learner") : learner) + ", " +
                        shown_minute(request.date));
  r.learner = learner;
  r.learner_variable = request.learner_variable;
  r.date = request.date;
  r.score = score;
  r.score_variable = request.score_variable;
  if (request.mastery) r.mastery = *request.mastery;
  r.answers = request.answers;
  r.output = outcome.output;
  // A run that stopped for want of an answer did not end, so it gets "input waits" in place of a
  // status; a record made here has one or the other.
  if (outcome.waited) {
    r.input_waits = true;
  } else {
    r.status = outcome.status;
  }
  record.text = record_text(r);
  return record;
}

}  // namespace pilot::tester
