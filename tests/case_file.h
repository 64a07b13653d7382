// Parsing of case files (*.t): the runs of pilot, pilot-check and pilot-test that the suite
// holds to their exact output. The format is described in tests/transcripts/README.md.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pilot::transcript {

// A decoded section body may not grow beyond this many bytes.
inline constexpr std::size_t MAX_SECTION_BYTES = std::size_t{64} * 1024 * 1024;
// Largest repeat count accepted by the \{N:text} escape.
inline constexpr std::size_t MAX_REPEAT_COUNT = 10'000'000;
// Largest exit status a case may expect.
inline constexpr int MAX_EXIT_STATUS = 255;
// The tools a case may run ("tool: NAME"); the first is the default.
inline constexpr const char* TOOLS[] = {"pilot", "pilot-check", "pilot-test"};
// Where a case's program is saved in its scratch folder, and the path {prog} names when the
// case has none ("--- program none"): no "--- file" section may take these names.
inline constexpr const char* PROGRAM_FILE_NAME = "lesson.pil";
inline constexpr const char* MISSING_PROGRAM_FILE_NAME = "no-such-lesson.pil";

// A piece of a text that still contains run-time placeholders.
enum class piece_kind { literal, program_path, directory_path };

struct text_piece {
  piece_kind kind = piece_kind::literal;
  std::string bytes;  // only for piece_kind::literal
};

using text_template = std::vector<text_piece>;

// Run-time values substituted for {prog} and {dir}.
struct placeholder_values {
  std::string program_path;
  std::string directory_path;
};

std::string expand(const text_template& text, const placeholder_values& values);

// A file of the case's scratch folder beside the program ("--- file NAME").
struct named_file {
  std::string name;
  std::string bytes;
};

// What pilot-check prints for the case's program ("--- check"), beside what the case's tool
// prints: the two verdicts on one lesson.
struct check_verdict {
  int line = 0;                        // of the "--- check" line
  std::vector<text_template> options;  // given before {prog}
  int status = 0;
  text_template output;
};

struct test_case {
  std::string file;       // path of the case file
  int line = 0;           // line of the "=== name" header
  std::string name;       // name as written
  std::string test_name;  // name reduced to [A-Za-z0-9_]

  std::string tool = TOOLS[0];      // the program the case runs, one of TOOLS
  std::string argv0;                // defaults to the tool's name
  std::vector<text_template> args;  // defaults to a single "{prog}"

  bool program_missing = false;   // "--- program none"
  std::string program;            // also the bytes of "--- program file PATH"
  std::vector<named_file> files;  // in the order written

  bool stdin_closed = false;  // "--- input closed"
  std::string input;

  text_template output;
  bool check_stderr = false;
  text_template expected_stderr;
  int status = 0;

  std::optional<check_verdict> check;
};

struct case_file {
  std::vector<test_case> cases;
  bool ok = true;
  int error_line = 0;  // 1-based; 0 when the error is not tied to a line
  std::string error;
};

// Parses the contents of one case file; `path` is only used for reporting.
// A "--- program file PATH" section is read here, from PATH below the source
// tree given by the build as PILOT_SOURCE_DIR.
case_file parse_case_file(std::string_view contents, const std::string& path);

// A section body being decoded; `size` counts literal bytes only.
struct body_text {
  text_template text;
  std::size_t size = 0;
};

// Decodes one body line (given without its line feed) and appends it,
// followed by a line feed unless the line ends in the "no line feed"
// backslash. When `with_placeholders` is set, {prog} and {dir} become
// placeholder pieces. Returns false and sets `*error` on a malformed escape
// or when the body would exceed MAX_SECTION_BYTES.
bool decode_body_line(std::string_view line, bool with_placeholders, body_text* body,
                      std::string* error);

// Reduces a name to [A-Za-z0-9_]: other characters become '_', runs of '_'
// collapse and leading/trailing '_' are dropped. May return "".
std::string sanitize_name(std::string_view name);

}  // namespace pilot::transcript
