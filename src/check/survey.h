// src/check/survey.h: the first reading of a lesson, which gathers its labels, variables and
// blocks (src/check/lesson_facts.h) and tells whether it can be read as a lesson at all.
#ifndef PILOT_CHECK_SURVEY_H
#define PILOT_CHECK_SURVEY_H

#include <string>

#include "base/byte_source.h"
#include "base/line_splitter.h"
#include "check/lesson_facts.h"

namespace pilot::check {

// A NUL byte this near the start marks a binary file, as it does for diff and git.
constexpr uint64_t BINARY_SNIFF_BYTES = 8000;
// A physical line of more characters than this (its line end not counted) is taken for a sign
// of a file that is no lesson.
constexpr uint64_t MAX_CHECKED_LINE_BYTES = 65536;

// A lesson of more bytes than this is taken for no lesson: it would be over a million lines of
// sixty characters. A pipe is kept in memory to be read twice, and is read no further.
constexpr uint64_t MAX_CHECKED_LESSON_BYTES = uint64_t{64} << 20;

// Reads the lesson once. False, with `problem` saying why in a few words, when it is no text
// to check: a binary file, a line of more than MAX_CHECKED_LINE_BYTES, a read that failed.
bool survey_lesson(byte_source& source, lesson_facts& facts, std::string& problem);

// The same test while the lesson is read again: false with `problem` on a line that ends
// the reading.
bool line_is_readable(const source_line& line, uint64_t& physical_length, std::string& problem);

// The digest `h` continued over a line: its bytes as they were read, and how many were taken.
uint64_t add_line_to_digest(uint64_t h, const source_line& line);

}  // namespace pilot::check

#endif  // PILOT_CHECK_SURVEY_H
