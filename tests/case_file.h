// Parsing of transcript case files (*.t). The format is described in
// tests/transcripts/README.md.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pilot::transcript {

// A decoded section body may not grow beyond this many bytes.
inline constexpr std::size_t kMaxSectionBytes = std::size_t{64} * 1024 * 1024;
// Largest repeat count accepted by the \{N:text} escape.
inline constexpr std::size_t kMaxRepeatCount = 10'000'000;
// Largest exit status a case may expect.
inline constexpr int kMaxExitStatus = 255;

// Piece of a text that still contains run-time placeholders.
enum class PieceKind { literal, program_path, directory_path };

struct Piece {
  PieceKind kind = PieceKind::literal;
  std::string bytes;  // only for PieceKind::literal
};

using Template = std::vector<Piece>;

// Run-time values substituted for {prog} and {dir}.
struct Placeholders {
  std::string program_path;
  std::string directory_path;
};

std::string expand(const Template& text, const Placeholders& values);

struct Case {
  std::string file;       // path of the case file
  int line = 0;           // line of the "=== name" header
  std::string name;       // name as written
  std::string test_name;  // name reduced to [A-Za-z0-9_]

  std::string argv0 = "pilot";
  std::vector<Template> args;  // defaults to a single "{prog}"

  bool program_missing = false;  // "--- program none"
  std::string program;           // also the bytes of "--- program file PATH"

  bool stdin_closed = false;  // "--- input closed"
  std::string input;

  Template output;
  bool check_stderr = false;
  Template expected_stderr;
  int status = 0;
};

struct CaseFile {
  std::vector<Case> cases;
  bool ok = true;
  int error_line = 0;  // 1-based; 0 when the error is not tied to a line
  std::string error;
};

// Parses the contents of one case file; `path` is only used for reporting.
// A "--- program file PATH" section is read here, from PATH below the source
// tree given by the build as PILOT_SOURCE_DIR.
CaseFile parse_case_file(std::string_view contents, const std::string& path);

// A section body being decoded; `size` counts literal bytes only.
struct Body {
  Template text;
  std::size_t size = 0;
};

// Decodes one body line (given without its line feed) and appends it,
// followed by a line feed unless the line ends in the "no line feed"
// backslash. When `with_placeholders` is set, {prog} and {dir} become
// placeholder pieces. Returns false and sets `*error` on a malformed escape
// or when the body would exceed kMaxSectionBytes.
bool decode_body_line(std::string_view line, bool with_placeholders, Body* body,
                      std::string* error);

// Reduces a name to [A-Za-z0-9_]: other characters become '_', runs of '_'
// collapse and leading/trailing '_' are dropped. May return "".
std::string sanitize_name(std::string_view name);

}  // namespace pilot::transcript
