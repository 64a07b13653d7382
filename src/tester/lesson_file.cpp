// src/tester/lesson_file.cpp: reading a lesson for its listing.
#include "tester/lesson_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/byte_source.h"
#include "base/line_splitter.h"
#include "base/statement.h"
#include "sys/digest.h"
#include "sys/visible_text.h"
#include "sys/whole_file.h"
#include "tester/escapes.h"

namespace pilot::tester {

namespace {

// Reads the whole file into `bytes`; "" or what went wrong.
std::string read_whole(const std::string& path, std::string& bytes) {
  // Only the failed outcome comes with an errno in `error`; the others get fixed words. too_large
  // leaves the switch for the return below it.
  int error = 0;
  switch (read_whole_file(path, MAX_LESSON_BYTES, bytes, error)) {
    case whole_file_read::done: return "";
    case whole_file_read::failed: return std::strerror(error);
    case whole_file_read::directory: return "it is a directory";
    // The tester reads a lesson twice, for its listing and for the run.
    case whole_file_read::not_regular:
      return "it is no regular file, and a pipe or a device cannot be read twice";
    case whole_file_read::too_large: break;
  }
  return "it is larger than " + std::to_string(MAX_LESSON_BYTES >> 20) +
         " MiB, far more than a lesson";
}

}  // namespace

// Lines are cut by line_splitter, not at line feeds here, so that their numbers stay the
// interpreter's. Each is copied by its length and so outlasts the splitter.
std::vector<std::string> split_lesson_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  memory_source source(bytes);
  line_splitter splitter(source);
  source_line line;
  while (splitter.next(line)) lines.emplace_back(line.text, static_cast<size_t>(line.length));
  return lines;
}

// read_statement gets a C string without a length, so a NUL byte would end the line early;
// lesson_from_bytes refuses such bytes before it calls this.
line_kind classify_line(const std::string& line) {
  statement st = read_statement(line.c_str());
  switch (st.kind) {
    case statement_kind::empty:
    case statement_kind::remark:
    case statement_kind::label: return line_kind::not_run;
    case statement_kind::instruction:
      return st.parts.conditioner != conditioner_kind::none ? line_kind::conditioned
                                                            : line_kind::runnable;
    default: return line_kind::runnable;  // a continuation, or a line pilot reports
  }
}

// The conditioner is not looked at, so a conditioned T: line types its text too. The result is a
// view, not a copy: keep `line` alive and unchanged while using it.
std::string_view typed_text(const std::string& line) {
  statement st = read_statement(line.c_str());
  if (st.kind == statement_kind::continuation) return st.operand;
  if (st.kind == statement_kind::instruction && st.letter == 'T') return st.parts.text;
  return {};
}

std::string lesson_digest(std::string_view bytes) {
  uint64_t h = add_to_digest(DIGEST_START, reinterpret_cast<const unsigned char*>(bytes.data()),
                             bytes.size());
  std::string text(LESSON_DIGEST_DIGITS, '0');
  // Fills from the last digit back, four bits at a time: an h ending in 2f puts 'f' at index 15
  // and '2' at 14. Sixteen digits hold all 64 bits, leading zeros included.
  for (size_t i = LESSON_DIGEST_DIGITS; i-- > 0; h >>= 4) text[i] = "0123456789abcdef"[h & 0xF];
  return text;
}

lesson_file load_lesson(const std::string& path, const std::string& shown) {
  std::error_code ignored;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ignored);
  // Given an error code, weakly_canonical returns an empty path on failure instead of throwing;
  // the key is then the path as given.
  std::string key = canonical.empty() ? path : canonical.string();
  std::string bytes;
  std::string problem = read_whole(path, bytes);
  if (!problem.empty()) {
    lesson_file lesson;
    lesson.path = shown;
    lesson.key = key;
    lesson.problem = "cannot read the lesson '" + visible(shown) + "': " + problem;
    return lesson;
  }
  return lesson_from_bytes(std::move(bytes), key, shown);
}

lesson_file lesson_from_bytes(std::string bytes, const std::string& key, const std::string& shown) {
  lesson_file lesson;
  lesson.path = shown;
  lesson.key = key;
  size_t nul = bytes.find('\0');
  if (nul != std::string::npos) {
    size_t line = 1;
    for (size_t i = 0; i < nul; i++) line += bytes[i] == '\n' ? 1 : 0;
    lesson.problem = "'" + visible(shown) + "' is not a lesson: it holds a NUL byte (line " +
                     std::to_string(line) + "), so it is no text file";
    return lesson;
  }
  lesson.lines = split_lesson_lines(bytes);
  lesson.kinds.reserve(lesson.lines.size());
  lesson.typing.reserve(lesson.lines.size() + 1);
  // Fills index 0, so that line N is typing[N] while its kind is kinds[N - 1].
  lesson.typing.push_back(typing_kind::none);
  for (const std::string& line : lesson.lines) {
    lesson.kinds.push_back(classify_line(line));
    statement st = read_statement(line.c_str());
    // Worked out apart from typed_text, whose "" can mean either an empty T: line or a line that
    // types nothing. The empty T: line must come out as text, not none.
    bool types = st.kind == statement_kind::continuation ||
                 (st.kind == statement_kind::instruction && st.letter == 'T');
    lesson.typing.push_back(!types ? typing_kind::none
                            : typed_text(line).find('?') != std::string_view::npos
                                ? typing_kind::question
                                : typing_kind::text);
  }
  // Taken before the move below, which leaves `bytes` without its contents.
  lesson.digest = lesson_digest(bytes);
  lesson.bytes = std::move(bytes);
  return lesson;
}

}  // namespace pilot::tester
