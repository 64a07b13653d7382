// src/tester/lesson_file.h: a lesson as the tester lists it: its lines, as the interpreter
// numbers them, which of them are lines to run and which type a text (a question, for the
// results), and the digest a record names it by.
#ifndef PILOT_TESTER_LESSON_FILE_H
#define PILOT_TESTER_LESSON_FILE_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pilot::tester {

// Larger files are not taken for lessons: no lesson comes near, and the listing is kept whole.
constexpr size_t MAX_LESSON_BYTES = size_t{64} << 20;

// What a line of a lesson is, for coverage.
enum class line_kind {
  not_run,      // an empty line, a label line or a remark: nothing to carry out
  runnable,     // an instruction, a continuation, or a line reported as unknown
  conditioned,  // an instruction with a conditioner, evaluated each time the line runs
};

// What a line types, for finding the question an answer was given to.
enum class typing_kind : unsigned char {
  none,      // no T: or continuation line
  text,      // a T: line or a continuation line
  question,  // one whose text, as the lesson writes it, holds a question mark
};

struct lesson_file {
  std::string path;  // as shown: the scenario file's folder joined with the lesson's name
  std::string key;   // the same file, whatever path named it
  std::vector<std::string> lines;   // line N is lines[N - 1], as the interpreter reads it
  std::vector<line_kind> kinds;     // one per line
  std::vector<typing_kind> typing;  // typing[N] for line N (index 0 unused)
  std::string bytes;                // the whole lesson, for runs from memory
  std::string digest;               // of the bytes (lesson_digest)
  std::string problem;              // why the lesson cannot be run; "" when it can
};

// Reads the lesson at `path` (shown as `shown`). A file that cannot be read, that is no
// regular file (a directory, a pipe, a device), that holds a NUL byte (no text) or is larger
// than MAX_LESSON_BYTES sets `problem`.
lesson_file load_lesson(const std::string& path, const std::string& shown);

// The lesson whose bytes are `bytes` (a file read by the caller, or one the page was given),
// `key` naming it; a NUL byte sets `problem` as load_lesson does.
lesson_file lesson_from_bytes(std::string bytes, const std::string& key, const std::string& shown);

// The digest a record names its lesson by: LESSON_DIGEST_DIGITS lower-case hex digits.
constexpr size_t LESSON_DIGEST_DIGITS = 16;
std::string lesson_digest(std::string_view bytes);

// The text a T: or continuation line types, as the lesson writes it (references to variables
// left as they are); "" for any other line.
std::string_view typed_text(const std::string& line);

// The lines of a lesson text by the interpreter's line rules (a Ctrl-Z ends it).
std::vector<std::string> split_lesson_lines(std::string_view bytes);

// What a line is, by the rules the interpreter dispatches it by.
line_kind classify_line(const std::string& line);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_LESSON_FILE_H
