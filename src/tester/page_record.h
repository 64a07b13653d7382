// src/tester/page_record.h: the record a learner page saves: the lesson run again with the
// answers the learner gave, as pilot-test will replay it, and its scenario file (record.h).
//
// The run is deterministic, so it prints what the learner saw. When the answers run out before
// the lesson ends, the run stops where the lesson asks for the next one and the record says so
// ("input waits"). The record names the lesson's digest, and the variables its learner and its
// score were taken from (their values where the run ended or stopped), so that a replay can
// hold them to the run.
#ifndef PILOT_TESTER_PAGE_RECORD_H
#define PILOT_TESTER_PAGE_RECORD_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pilot::tester {

struct page_record_request {
  std::string_view lesson;           // the lesson's bytes
  std::vector<std::string> answers;  // in the order given
  std::string lesson_name;           // the lesson's file name, as the page was made from it
  std::string title;                 // the lesson's title, for the comment at the top
  std::string learner_variable;      // the variable holding the learner's name, or ""
  std::string score_variable;        // the numeric variable holding the score, or ""
  int out_of = -1;                   // the score's maximum, or -1
  std::optional<int> mastery;        // the score that passes
  std::string date;                  // when the record is saved: 2026-12-25T17:40:12Z
};

struct page_record {
  std::string text;       // the scenario file
  std::string file_name;  // capitals-Ann-20261225-1740.scenarios
  std::string problem;    // "", or why no record could be made
};

page_record make_page_record(const page_record_request& request);

// A part of a record's file name is at most this long, so that the name stays well under
// the 255 bytes a file name may have: two parts, the date and ".scenarios".
constexpr size_t MAX_NAME_PART_BYTES = 100;

// A part of a file name: letters and digits kept (those outside ASCII too, whole), blanks and
// - _ as one -, all else left out, at most MAX_NAME_PART_BYTES; `fallback` when nothing is
// left.
std::string file_name_part(std::string_view text, std::string_view fallback);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_PAGE_RECORD_H
