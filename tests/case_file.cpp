/*
 * Reads a case file line by line into Case records, stopping at the first error. parse_case_file
 * cuts the lines and parse_line sends each one on by its leading marker or, failing that, by the
 * parser's state: header key, body text or filler between cases. Body text gathers in Parser::body
 * and moves into the current case only when the next section or case starts, so store_body must
 * run before the section changes. A case joins the result when the next header or the end of the
 * file arrives, provided its status has been read.
 */
#include "case_file.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace pilot::transcript {
namespace {

constexpr std::string_view kCaseMarker = "===";
constexpr std::string_view kSectionMarker = "---";
constexpr std::string_view kArgsKey = "args:";
constexpr std::string_view kArgv0Key = "argv0:";
constexpr std::string_view kToolKey = "tool:";
constexpr std::string_view kStatusWord = "status=";
constexpr std::string_view kProgramToken = "{prog}";
constexpr std::string_view kDirectoryToken = "{dir}";
constexpr std::string_view kProgramFileOption = "file";
constexpr char kCtrlZ = '\x1a';
constexpr int kHexDigitsPerByte = 2;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool is_ignorable(std::string_view line) {
  std::string_view t = trim(line);
  return t.empty() || t.front() == '#';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Adjacent literal bytes join into one piece. add_bytes relies on this to reach the piece it just
// extended, and start_check to see a word without placeholders as a single piece.
void append_literal(Template* text, std::string_view bytes) {
  if (bytes.empty()) return;
  if (text->empty() || text->back().kind != PieceKind::literal) {
    text->push_back(Piece{PieceKind::literal, std::string()});
  }
  text->back().bytes.append(bytes);
}

// Appends `bytes` `count` times. Every literal byte of a body passes through here, so body->size
// can't pass kMaxSectionBytes; when the limit is hit the body is left as it was.
bool add_bytes(Body* body, std::string_view bytes, std::size_t count, std::string* error) {
  // Dividing the room left, rather than multiplying, avoids overflow. In an empty body 7 bytes may
  // repeat 67108864 / 7 = 9586980 times, so a count of 10000000 is refused although it is within
  // kMaxRepeatCount.
  if (!bytes.empty() && count > (kMaxSectionBytes - body->size) / bytes.size()) {
    *error = "section body grows beyond " + std::to_string(kMaxSectionBytes) + " bytes";
    return false;
  }
  if (bytes.empty() || count == 0) return true;
  append_literal(&body->text, bytes);
  std::string& tail = body->text.back().bytes;
  tail.reserve(tail.size() + bytes.size() * (count - 1));
  for (std::size_t i = 1; i < count; ++i) tail.append(bytes);
  body->size += bytes.size() * count;
  return true;
}

bool add_byte(Body* body, char c, std::string* error) {
  return add_bytes(body, std::string_view(&c, 1), 1, error);
}

// Handles "\{N:text}" starting at line[pos] == '{'; advances pos past '}'.
bool decode_repeat(std::string_view line, std::size_t* pos, Body* body, std::string* error) {
  // The first colon and the first '}' bound the count and the text. The text is taken as written:
  // escapes and placeholders inside it aren't decoded, and it can't hold a '}'.
  std::size_t colon = line.find(':', *pos);
  std::size_t close = line.find('}', *pos);
  if (colon == std::string_view::npos || close == std::string_view::npos || close < colon) {
    *error = "malformed repeat escape; expected \\{N:text}";
    return false;
  }
  std::string_view digits = line.substr(*pos + 1, colon - *pos - 1);
  std::size_t count = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  // from_chars stops at the first character it can't use, so `end` must reach the end of the
  // digits: "3x" parses as 3 but is refused here. \{3:ab} gives ababab, and a count of 0 adds
  // nothing.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
      count > kMaxRepeatCount) {
    *error = "repeat count must be a number from 0 to " + std::to_string(kMaxRepeatCount) +
             ", got '" + std::string(digits) + "'";
    return false;
  }
  std::string_view text = line.substr(colon + 1, close - colon - 1);
  *pos = close + 1;
  return add_bytes(body, text, count, error);
}

// Decodes the escape whose backslash is at line[*pos]; advances *pos.
bool decode_escape(std::string_view line, std::size_t* pos, Body* body, std::string* error) {
  // A character must follow the backslash; decode_body_line deals with a backslash at the end of
  // the line before it calls this.
  char e = line[*pos + 1];
  *pos += 2;
  switch (e) {
    case '\\': return add_byte(body, '\\', error);
    case 's': return add_byte(body, ' ', error);
    case 't': return add_byte(body, '\t', error);
    case 'r': return add_byte(body, '\r', error);
    case 'n': return add_byte(body, '\n', error);
    case '0': return add_byte(body, '\0', error);
    case 'z': return add_byte(body, kCtrlZ, error);
    case '-': return add_byte(body, '-', error);
    case '=': return add_byte(body, '=', error);
    case 'x': {
      // The bounds test comes first, as it guards the two reads that follow. \x4a gives 4 * 16 +
      // 10 = 74.
      if (*pos + kHexDigitsPerByte > line.size() || hex_value(line[*pos]) < 0 ||
          hex_value(line[*pos + 1]) < 0) {
        *error = "\\x needs two hex digits";
        return false;
      }
      int value = hex_value(line[*pos]) * 16 + hex_value(line[*pos + 1]);
      *pos += kHexDigitsPerByte;
      return add_byte(body, static_cast<char>(value), error);
    }
    case '{': *pos -= 1; return decode_repeat(line, pos, body, error);
    default: *error = std::string("unknown escape '\\") + e + "'"; return false;
  }
}

// Builds one argument from literal text and placeholders: "--in={dir}/a" becomes a literal, a
// directory piece and a literal. Backslash escapes have no meaning here.
Template parse_word(std::string_view word) {
  Template text;
  std::size_t pos = 0;
  while (pos < word.size()) {
    if (starts_with(word.substr(pos), kProgramToken)) {
      text.push_back(Piece{PieceKind::program_path, std::string()});
      pos += kProgramToken.size();
    } else if (starts_with(word.substr(pos), kDirectoryToken)) {
      text.push_back(Piece{PieceKind::directory_path, std::string()});
      pos += kDirectoryToken.size();
    } else {
      append_literal(&text, word.substr(pos, 1));
      ++pos;
    }
  }
  return text;
}

std::vector<Template> parse_args(std::string_view value) {
  std::vector<Template> args;
  std::size_t pos = 0;
  while (pos < value.size()) {
    while (pos < value.size() && is_blank(value[pos])) ++pos;
    std::size_t start = pos;
    while (pos < value.size() && !is_blank(value[pos])) ++pos;
    if (pos > start) args.push_back(parse_word(value.substr(start, pos - start)));
  }
  return args;
}

// Keeps literal bytes only, as placeholder pieces hold none. The bodies stored this way are
// decoded without placeholders, so they lose nothing.
std::string flatten(const Template& text) {
  std::string out;
  for (const Piece& piece : text) out += piece.bytes;
  return out;
}

enum class Section { none, program, file, input, output, error_output, check, status };

// A case goes from header, through its body sections, to after_status. That last state is entered
// only by the status section and left only by a new case header.
enum class State { before_cases, header, body, after_status };

// State carried from line to line. test_names spans the whole file, while start_case resets
// `current`, `seen` and the three given flags, store_body resets `body` and `section`, and
// start_section resets body_forbidden.
struct Parser {
  std::string path;
  CaseFile result;
  State state = State::before_cases;
  Section section = Section::none;
  bool body_forbidden = false;  // "program none" / "input closed"
  std::set<Section> seen;
  bool args_given = false;
  bool argv0_given = false;
  bool tool_given = false;
  Case current;
  Body body;
  std::set<std::string> test_names;
  int line_number = 0;
};

// Records the error against the current line and returns false, so that a caller can report and
// give up in one statement. Cases finished earlier stay in the result; `ok` tells that the file as
// a whole failed.
bool fail(Parser* p, const std::string& message) {
  p->result.ok = false;
  p->result.error_line = p->line_number;
  p->result.error = message;
  return false;
}

// Moves the gathered body to the field its section names, then empties it. With section none there
// is nothing to store, so a call before the first section or after the status changes nothing in
// the case.
void store_body(Parser* p) {
  switch (p->section) {
    case Section::program: p->current.program = flatten(p->body.text); break;
    case Section::input: p->current.input = flatten(p->body.text); break;
    case Section::output: p->current.output = std::move(p->body.text); break;
    case Section::error_output: p->current.expected_stderr = std::move(p->body.text); break;
    case Section::file: p->current.files.back().bytes = flatten(p->body.text); break;
    case Section::check: p->current.check->output = std::move(p->body.text); break;
    case Section::none:
    case Section::status: break;
  }
  p->body = Body{};
  p->section = Section::none;
}

bool finish_case(Parser* p) {
  if (p->state == State::before_cases) return true;
  store_body(p);
  if (p->state != State::after_status) {
    // A missing status shows up only at the next header or at the end of the file, so the error is
    // moved back to the header of the case at fault.
    p->line_number = p->current.line;
    return fail(p, "case '" + p->current.name + "' (line " + std::to_string(p->current.line) +
                       ") does not end with '--- status N'");
  }
  // The default waits until now because it depends on the 'tool:' line.
  if (!p->argv0_given) p->current.argv0 = p->current.tool;
  // An 'args:' line with nothing after it still sets args_given, so such a case has no arguments
  // instead of the default program path.
  if (!p->args_given) {
    p->current.args.push_back(Template{Piece{PieceKind::program_path, {}}});
  }
  p->result.cases.push_back(std::move(p->current));
  return true;
}

bool start_case(Parser* p, std::string_view line) {
  if (!finish_case(p)) return false;
  std::string_view name = trim(line.substr(kCaseMarker.size()));
  if (name.empty()) return fail(p, "case header without a name");
  std::string test_name = sanitize_name(name);
  if (test_name.empty()) {
    return fail(p, "case name '" + std::string(name) + "' has no letters or digits");
  }
  // Different names may reduce to the same one: "a b" and "a-b" both give a_b, and the second is
  // refused.
  if (!p->test_names.insert(test_name).second) {
    return fail(p, "case name '" + std::string(name) + "' gives test name '" + test_name +
                       "' which is already used in this file");
  }
  p->current = Case{};
  p->current.file = p->path;
  p->current.line = p->line_number;
  p->current.name = std::string(name);
  p->current.test_name = test_name;
  p->seen.clear();
  p->args_given = false;
  p->argv0_given = false;
  p->tool_given = false;
  p->state = State::header;
  return true;
}

// An exit status, 0 to kMaxExitStatus, in digits alone.
bool read_exit_status(std::string_view value, int* status) {
  // from_chars skips no blanks and takes no plus sign. The test on `end` refuses trailing text
  // such as "1x", and the range test refuses -1 and 256.
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), *status);
  return !value.empty() && ec == std::errc() && end == value.data() + value.size() &&
         *status >= 0 && *status <= kMaxExitStatus;
}

std::string bad_status(std::string_view what, std::string_view value) {
  return std::string(what) + " needs a number from 0 to " + std::to_string(kMaxExitStatus) +
         ", got '" + std::string(value) + "'";
}

bool parse_status(Parser* p, std::string_view value) {
  if (!read_exit_status(value, &p->current.status)) {
    return fail(p, bad_status("'--- status'", value));
  }
  p->state = State::after_status;
  return true;
}

// "--- file NAME": a file of the scratch folder beside the program, named as a file of that
// folder and not as the program.
bool start_named_file(Parser* p, std::string_view name) {
  if (name.empty() || name.find_first_of(" \t/") != std::string_view::npos || name == "." ||
      name == "..") {
    return fail(
        p, "'--- file' needs a file name without blanks or '/', got '" + std::string(name) + "'");
  }
  if (name == kProgramFileName || name == kMissingProgramFileName) {
    return fail(p, "'" + std::string(name) + "' is the program's file: write it as '--- program'");
  }
  for (const NamedFile& f : p->current.files) {
    if (f.name == name) return fail(p, "file '" + std::string(name) + "' given twice");
  }
  p->current.files.push_back(NamedFile{std::string(name), std::string()});
  return true;
}

// "--- check [OPTION...] [status=N]": pilot-check OPTION... {prog}, and its exit status.
bool start_check(Parser* p, std::string_view words) {
  CheckVerdict check;
  check.line = p->line_number;
  for (Template& word : parse_args(words)) {
    std::string text = flatten(word);
    // flatten drops placeholders, so the piece count is needed too: "status={dir}" has two pieces
    // and remains an option, while "status=2" has one.
    if (word.size() == 1 && starts_with(text, kStatusWord)) {
      std::string_view value = std::string_view(text).substr(kStatusWord.size());
      if (!read_exit_status(value, &check.status)) {
        return fail(p, bad_status("'status=' of '--- check'", value));
      }
      continue;
    }
    check.options.push_back(std::move(word));
  }
  p->current.check = std::move(check);
  return true;
}

// "--- program file PATH": the program is the file PATH of the source tree,
// so a case can run a lesson of examples/ without a copy of its text.
bool read_program_file(Parser* p, std::string_view relative_path) {
#ifdef PILOT_SOURCE_DIR
  if (relative_path.empty() || relative_path.front() == '/') {
    return fail(p, "'--- program file' needs a path relative to the source tree");
  }
  std::string full_path = std::string(PILOT_SOURCE_DIR) + "/" + std::string(relative_path);
  std::ifstream file(full_path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A file that did not open reads as empty, so this test is what tells it from an empty program.
  if (!file.is_open() || file.bad()) return fail(p, "cannot read program file " + full_path);
  // Stored like a body, when the section ends.
  std::string error;
  // The size limit for bodies holds for a file read this way too. The bytes wait in p->body until
  // store_body copies them to the case.
  if (!add_bytes(&p->body, bytes, 1, &error)) return fail(p, error);
  return true;
#else
  (void)relative_path;
  return fail(p, "'--- program file' needs PILOT_SOURCE_DIR in this build");
#endif
}

bool start_section(Parser* p, std::string_view line) {
  if (p->state == State::before_cases) {
    return fail(p, "section before the first '=== name' line");
  }
  // A body runs to the next "---" or "===" line: with the status last, the blank lines and
  // comments between cases belong to no body.
  if (p->state == State::after_status) {
    return fail(p, "'--- status N' must be the last section of a case");
  }
  // Closes the previous section while p->section still names it, and leaves p->body empty for the
  // new one.
  store_body(p);
  std::string_view rest = trim(line.substr(kSectionMarker.size()));
  std::size_t space = rest.find_first_of(" \t");
  std::string_view word = rest.substr(0, space);
  std::string_view option =
      space == std::string_view::npos ? std::string_view() : trim(rest.substr(space));

  Section section = Section::none;
  if (word == "program")
    section = Section::program;
  else if (word == "input")
    section = Section::input;
  else if (word == "output")
    section = Section::output;
  else if (word == "stderr")
    section = Section::error_output;
  else if (word == "status")
    section = Section::status;
  else if (word == "file")
    section = Section::file;
  else if (word == "check")
    section = Section::check;
  else
    return fail(p, "unknown section '" + std::string(rest) + "'");

  // A case may hold several files, each under its own name.
  if (section != Section::file && !p->seen.insert(section).second) {
    return fail(p, "section '" + std::string(word) + "' given twice");
  }
  if (section == Section::status) return parse_status(p, option);

  p->body_forbidden = false;
  p->section = section;
  p->state = State::body;
  if (section == Section::file) return start_named_file(p, option);
  if (section == Section::check) return start_check(p, option);
  // 'none' and 'closed' must be the whole option, while 'file' is only its first word, with the
  // path after it.
  std::string_view option_word = option.substr(0, option.find_first_of(" \t"));
  if (section == Section::program && option == "none") {
    p->current.program_missing = true;
    p->body_forbidden = true;
  } else if (section == Section::program && option_word == kProgramFileOption) {
    if (!read_program_file(p, trim(option.substr(option_word.size())))) return false;
    p->body_forbidden = true;
  } else if (section == Section::input && option == "closed") {
    p->current.stdin_closed = true;
    p->body_forbidden = true;
  } else if (!option.empty()) {
    return fail(p, "unexpected text after '--- " + std::string(word) + "'");
  }
  // An empty stderr section still sets this, which tells it apart from a case with no such
  // section.
  if (section == Section::error_output) p->current.check_stderr = true;
  return true;
}

// Keys may be indented and come in any order, each at most once. They must precede the first
// section, since start_section changes the state for the rest of the case.
bool header_line(Parser* p, std::string_view line) {
  std::string_view t = trim(line);
  if (starts_with(t, kArgsKey)) {
    if (p->args_given) return fail(p, "'args:' given twice");
    p->args_given = true;
    p->current.args = parse_args(t.substr(kArgsKey.size()));
    return true;
  }
  if (starts_with(t, kArgv0Key)) {
    if (p->argv0_given) return fail(p, "'argv0:' given twice");
    p->argv0_given = true;
    p->current.argv0 = std::string(trim(t.substr(kArgv0Key.size())));
    return true;
  }
  if (starts_with(t, kToolKey)) {
    if (p->tool_given) return fail(p, "'tool:' given twice");
    p->tool_given = true;
    std::string_view tool = trim(t.substr(kToolKey.size()));
    // An unknown name leaves the default in place, which then differs from the name given and
    // brings the error below.
    for (const char* known : kTools) {
      if (tool == known) p->current.tool = known;
    }
    if (p->current.tool != tool) {
      return fail(
          p, "'tool:' names pilot, pilot-check or pilot-test, not '" + std::string(tool) + "'");
    }
    return true;
  }
  if (is_ignorable(line)) return true;
  return fail(p, "expected 'tool:', 'args:', 'argv0:', a comment or a '---' section");
}

bool body_line(Parser* p, std::string_view line) {
  // Blank lines and '#' lines count as body text here, so even those fail after a section such as
  // '--- input closed'.
  if (p->body_forbidden) {
    return fail(p, "this section takes no body (use '\\---' for a literal line)");
  }
  // Only expected output may name paths known at run time. Elsewhere {prog} stays ordinary text,
  // as flatten would drop a placeholder piece.
  bool placeholders = p->section == Section::output || p->section == Section::error_output ||
                      p->section == Section::check;
  std::string error;
  if (!decode_body_line(line, placeholders, &p->body, &error)) return fail(p, error);
  return true;
}

bool parse_line(Parser* p, std::string_view line) {
  if (line.find('\r') != std::string_view::npos) {
    return fail(p, "carriage return in case file; write \\r instead");
  }
  // Markers are matched at the very start of the line and in every state, so a body line that
  // begins with one has to be escaped: \--- or \===.
  if (starts_with(line, kCaseMarker)) return start_case(p, line);
  if (starts_with(line, kSectionMarker)) return start_section(p, line);
  switch (p->state) {
    case State::before_cases:
      if (is_ignorable(line)) return true;
      return fail(p, "text before the first '=== name' line");
    case State::header: return header_line(p, line);
    case State::body: return body_line(p, line);
    case State::after_status:
      if (is_ignorable(line)) return true;
      return fail(p,
                  "'--- status N' takes no body; start a section with '---' or a case with '==='");
  }
  return true;
}

}  // namespace

std::string expand(const Template& text, const Placeholders& values) {
  std::string out;
  for (const Piece& piece : text) {
    switch (piece.kind) {
      case PieceKind::literal: out += piece.bytes; break;
      case PieceKind::program_path: out += values.program_path; break;
      case PieceKind::directory_path: out += values.directory_path; break;
    }
  }
  return out;
}

bool decode_body_line(std::string_view line, bool with_placeholders, Body* body,
                      std::string* error) {
  // Trailing blanks are invisible and editors drop them: they must be escaped.
  if (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
    *error = "a body line ends in a blank or tab; write it as \\s or \\t";
    return false;
  }
  std::size_t pos = 0;
  while (pos < line.size()) {
    char c = line[pos];
    if (c == '\\') {
      if (pos + 1 == line.size()) return true;  // no line feed after this line
      if (!decode_escape(line, &pos, body, error)) return false;
      continue;
    }
    std::string_view rest = line.substr(pos);
    if (with_placeholders && starts_with(rest, kProgramToken)) {
      body->text.push_back(Piece{PieceKind::program_path, std::string()});
      pos += kProgramToken.size();
      continue;
    }
    if (with_placeholders && starts_with(rest, kDirectoryToken)) {
      body->text.push_back(Piece{PieceKind::directory_path, std::string()});
      pos += kDirectoryToken.size();
      continue;
    }
    // Takes a run of plain text at once. The search starts at pos + 1 because the character at pos
    // may be a '{' that begins no placeholder; starting at pos would find it again and never
    // advance. With placeholders on, a{b is added as a and then {b.
    std::size_t next = line.find_first_of(with_placeholders ? "\\{" : "\\", pos + 1);
    if (next == std::string_view::npos) next = line.size();
    if (!add_bytes(body, line.substr(pos, next - pos), 1, error)) return false;
    pos = next;
  }
  return add_byte(body, '\n', error);
}

std::string sanitize_name(std::string_view name) {
  std::string out;
  // The underscore is held back until another kept character arrives, so a trailing one is never
  // written. An underscore in the name is itself not kept: "__a--b!" gives a_b.
  bool pending_underscore = false;
  for (char c : name) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!keep) {
      pending_underscore = true;
      continue;
    }
    if (pending_underscore && !out.empty()) out += '_';
    pending_underscore = false;
    out += c;
  }
  return out;
}

CaseFile parse_case_file(std::string_view contents, const std::string& path) {
  Parser p;
  p.path = path;
  std::size_t pos = 0;
  while (pos < contents.size()) {
    std::size_t end = contents.find('\n', pos);
    // A last line without a line feed is still parsed. One that has it leaves pos at the end of
    // the contents, so no extra empty line is read.
    if (end == std::string_view::npos) end = contents.size();
    ++p.line_number;
    if (!parse_line(&p, contents.substr(pos, end - pos))) return p.result;
    pos = end + 1;
  }
  ++p.line_number;
  if (!finish_case(&p)) return p.result;
  if (p.result.cases.empty()) {
    p.line_number = 0;
    fail(&p, "file contains no cases");
  }
  return p.result;
}

}  // namespace pilot::transcript
