/*
 * Turns the text of a case file into test_case records, line by line, and stops at the first
 * error. parse_line sends marker lines to start_case or start_section and gives other lines to a
 * handler chosen by the parser state. Body bytes gather in one body_text shared by all sections,
 * and store_body moves them into the current case when the next section starts or the case ends.
 * finish_case adds a case to the result once the next header or the end of the input closes it.
 * Errors travel back as false, with message and line already stored in the result.
 */
#include "case_file.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace pilot::transcript {
namespace {

constexpr std::string_view CASE_MARKER = "===";
constexpr std::string_view SECTION_MARKER = "---";
constexpr std::string_view ARGS_KEY = "args:";
constexpr std::string_view ARGV0_KEY = "argv0:";
constexpr std::string_view TOOL_KEY = "tool:";
constexpr std::string_view STATUS_WORD = "status=";
constexpr std::string_view PROGRAM_TOKEN = "{prog}";
constexpr std::string_view DIRECTORY_TOKEN = "{dir}";
constexpr std::string_view PROGRAM_FILE_OPTION = "file";
constexpr char CTRL_Z = '\x1a';
constexpr int HEX_DIGITS_PER_BYTE = 2;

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

// Joins neighbouring literals into one piece. parse_word feeds this one byte at a time, and
// start_check counts on a word without placeholders still being a single piece.
void append_literal(text_template* text, std::string_view bytes) {
  if (bytes.empty()) return;
  if (text->empty() || text->back().kind != piece_kind::literal) {
    text->push_back(text_piece{piece_kind::literal, std::string()});
  }
  text->back().bytes.append(bytes);
}

bool add_bytes(body_text* body, std::string_view bytes, std::size_t count, std::string* error) {
  // Division avoids the overflow a product could have: with an empty body and 10 bytes the
  // quotient is 6710886, so a count of 10000000 is refused before memory is taken. The subtraction
  // cannot wrap, because this check keeps body->size at or below the limit.
  if (!bytes.empty() && count > (MAX_SECTION_BYTES - body->size) / bytes.size()) {
    *error = "section body grows beyond " + std::to_string(MAX_SECTION_BYTES) + " bytes";
    return false;
  }
  if (bytes.empty() || count == 0) return true;
  append_literal(&body->text, bytes);
  std::string& tail = body->text.back().bytes;
  tail.reserve(tail.size() + bytes.size() * (count - 1));
  // append_literal has written the first copy, so count - 1 remain.
  for (std::size_t i = 1; i < count; ++i) tail.append(bytes);
  body->size += bytes.size() * count;
  return true;
}

bool add_byte(body_text* body, char c, std::string* error) {
  return add_bytes(body, std::string_view(&c, 1), 1, error);
}

// Handles "\{N:text}" starting at line[pos] == '{'; advances pos past '}'.
bool decode_repeat(std::string_view line, std::size_t* pos, body_text* body, std::string* error) {
  // The first '}' closes the escape and the text is copied undecoded. In \{2:\t{x}} the repeated
  // text is \t{x with its backslash, and the second '}' is an ordinary byte after the escape.
  std::size_t colon = line.find(':', *pos);
  std::size_t close = line.find('}', *pos);
  if (colon == std::string_view::npos || close == std::string_view::npos || close < colon) {
    *error = "malformed repeat escape; expected \\{N:text}";
    return false;
  }
  std::string_view digits = line.substr(*pos + 1, colon - *pos - 1);
  std::size_t count = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  // from_chars takes no minus sign for an unsigned type and reports a value too large through ec.
  // Comparing end refuses digits followed by other text, such as 3x.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
      count > MAX_REPEAT_COUNT) {
    *error = "repeat count must be a number from 0 to " + std::to_string(MAX_REPEAT_COUNT) +
             ", got '" + std::string(digits) + "'";
    return false;
  }
  std::string_view text = line.substr(colon + 1, close - colon - 1);
  *pos = close + 1;
  return add_bytes(body, text, count, error);
}

// Decodes the escape whose backslash is at line[*pos]; advances *pos.
bool decode_escape(std::string_view line, std::size_t* pos, body_text* body, std::string* error) {
  // Needs a character after the backslash; decode_body_line handles a backslash that ends the line
  // before it calls this.
  char e = line[*pos + 1];
  *pos += 2;
  switch (e) {
    case '\\': return add_byte(body, '\\', error);
    case 's': return add_byte(body, ' ', error);
    case 't': return add_byte(body, '\t', error);
    case 'r': return add_byte(body, '\r', error);
    case 'n': return add_byte(body, '\n', error);
    case '0': return add_byte(body, '\0', error);
    case 'z': return add_byte(body, CTRL_Z, error);
    case '-': return add_byte(body, '-', error);
    case '=': return add_byte(body, '=', error);
    case 'x': {
      // The length test must come first, as it keeps both reads inside the line.
      if (*pos + HEX_DIGITS_PER_BYTE > line.size() || hex_value(line[*pos]) < 0 ||
          hex_value(line[*pos + 1]) < 0) {
        *error = "\\x needs two hex digits";
        return false;
      }
      // For \x41 this is 4 * 16 + 1 = 65, the letter A.
      int value = hex_value(line[*pos]) * 16 + hex_value(line[*pos + 1]);
      *pos += HEX_DIGITS_PER_BYTE;
      return add_byte(body, static_cast<char>(value), error);
    }
    // pos is already past the brace; decode_repeat expects to start on it.
    case '{': *pos -= 1; return decode_repeat(line, pos, body, error);
    default: *error = std::string("unknown escape '\\") + e + "'"; return false;
  }
}

// Splits x{dir}y into a literal x, a directory piece and a literal y. A brace that starts neither
// token stays a literal byte.
text_template parse_word(std::string_view word) {
  text_template text;
  std::size_t pos = 0;
  while (pos < word.size()) {
    if (starts_with(word.substr(pos), PROGRAM_TOKEN)) {
      text.push_back(text_piece{piece_kind::program_path, std::string()});
      pos += PROGRAM_TOKEN.size();
    } else if (starts_with(word.substr(pos), DIRECTORY_TOKEN)) {
      text.push_back(text_piece{piece_kind::directory_path, std::string()});
      pos += DIRECTORY_TOKEN.size();
    } else {
      append_literal(&text, word.substr(pos, 1));
      ++pos;
    }
  }
  return text;
}

// Blanks separate arguments and there is no quoting, so an argument can neither contain a blank
// nor be empty. An empty value gives an empty list.
std::vector<text_template> parse_args(std::string_view value) {
  std::vector<text_template> args;
  std::size_t pos = 0;
  while (pos < value.size()) {
    while (pos < value.size() && is_blank(value[pos])) ++pos;
    std::size_t start = pos;
    while (pos < value.size() && !is_blank(value[pos])) ++pos;
    // Trailing blanks leave start at the end of the value, with no word to add.
    if (pos > start) args.push_back(parse_word(value.substr(start, pos - start)));
  }
  return args;
}

// Placeholder pieces carry no bytes and vanish here, so bodies stored this way must be decoded
// without placeholders; body_line sees to that.
std::string flatten(const text_template& text) {
  std::string out;
  for (const text_piece& piece : text) out += piece.bytes;
  return out;
}

enum class section_kind { none, program, file, input, output, error_output, check, status };

// A case moves from header to body to after_status, or straight from header to after_status when
// its only section is the status.
enum class parser_state { before_cases, header, body, after_status };

// result, test_names and line_number last for the whole file. start_case resets `current`, `seen`
// and the *_given flags, while body and section are reset by store_body.
struct case_parser {
  std::string path;
  case_file result;
  parser_state state = parser_state::before_cases;
  section_kind section = section_kind::none;
  bool body_forbidden = false;  // "program none" / "input closed"
  std::set<section_kind> seen;
  // These flags are needed because an empty 'args:' or 'argv0:' is a valid value: the stored field
  // cannot tell it from a missing line.
  bool args_given = false;
  bool argv0_given = false;
  bool tool_given = false;
  test_case current;
  body_text body;
  std::set<std::string> test_names;
  int line_number = 0;
};

// Returns false so that a caller can report and leave in one statement. It records line_number as
// it stands, so a caller whose error belongs to another line must change that first.
bool fail(case_parser* p, const std::string& message) {
  p->result.ok = false;
  p->result.error_line = p->line_number;
  p->result.error = message;
  return false;
}

// Setting the section to none at the end lets finish_case call this again after a status line
// without storing anything.
void store_body(case_parser* p) {
  switch (p->section) {
    case section_kind::program: p->current.program = flatten(p->body.text); break;
    case section_kind::input: p->current.input = flatten(p->body.text); break;
    case section_kind::output: p->current.output = std::move(p->body.text); break;
    case section_kind::error_output: p->current.expected_stderr = std::move(p->body.text); break;
    // start_named_file added this entry when the section began, so the last file is the one whose
    // body has ended.
    case section_kind::file: p->current.files.back().bytes = flatten(p->body.text); break;
    // start_check has filled the optional by the time a check section can be stored.
    case section_kind::check: p->current.check->output = std::move(p->body.text); break;
    case section_kind::none:
    case section_kind::status: break;
  }
  // A fresh body also sets size back to 0, so MAX_SECTION_BYTES applies to each section
  // separately.
  p->body = body_text{};
  p->section = section_kind::none;
}

bool finish_case(case_parser* p) {
  // The first header of a file has no earlier case to close.
  if (p->state == parser_state::before_cases) return true;
  store_body(p);
  if (p->state != parser_state::after_status) {
    // The missing status is noticed only at the next header or at the end of the input, so the
    // error is moved back to the line of the case's own header.
    p->line_number = p->current.line;
    return fail(p, "case '" + p->current.name + "' (line " + std::to_string(p->current.line) +
                       ") does not end with '--- status N'");
  }
  // Defaults wait until the case is complete, because a 'tool:' line may change the name that
  // argv0 falls back on.
  if (!p->argv0_given) p->current.argv0 = p->current.tool;
  if (!p->args_given) {
    p->current.args.push_back(text_template{text_piece{piece_kind::program_path, {}}});
  }
  p->result.cases.push_back(std::move(p->current));
  return true;
}

bool start_case(case_parser* p, std::string_view line) {
  // Must come before any change to `current`, which still holds the previous case.
  if (!finish_case(p)) return false;
  std::string_view name = trim(line.substr(CASE_MARKER.size()));
  if (name.empty()) return fail(p, "case header without a name");
  std::string test_name = sanitize_name(name);
  if (test_name.empty()) {
    return fail(p, "case name '" + std::string(name) + "' has no letters or digits");
  }
  // Uniqueness is tested on the reduced name, so 'a' and 'a?' collide: both give 'a'.
  if (!p->test_names.insert(test_name).second) {
    return fail(p, "case name '" + std::string(name) + "' gives test name '" + test_name +
                       "' which is already used in this file");
  }
  // finish_case moved the old value out, so a new one is assigned instead of clearing fields one
  // by one.
  p->current = test_case{};
  p->current.file = p->path;
  p->current.line = p->line_number;
  p->current.name = std::string(name);
  p->current.test_name = test_name;
  p->seen.clear();
  p->args_given = false;
  p->argv0_given = false;
  p->tool_given = false;
  p->state = parser_state::header;
  return true;
}

// An exit status, 0 to MAX_EXIT_STATUS, in digits alone.
bool read_exit_status(std::string_view value, int* status) {
  // A number too large for an int is reported through ec, 256 parses but fails the range test, and
  // 1x leaves end short of the value's end.
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), *status);
  return !value.empty() && ec == std::errc() && end == value.data() + value.size() &&
         *status >= 0 && *status <= MAX_EXIT_STATUS;
}

std::string bad_status(std::string_view what, std::string_view value) {
  return std::string(what) + " needs a number from 0 to " + std::to_string(MAX_EXIT_STATUS) +
         ", got '" + std::string(value) + "'";
}

// The section stays none, as store_body left it, so there is no body to store when the case is
// finished.
bool parse_status(case_parser* p, std::string_view value) {
  if (!read_exit_status(value, &p->current.status)) {
    return fail(p, bad_status("'--- status'", value));
  }
  p->state = parser_state::after_status;
  return true;
}

// "--- file NAME": a file of the scratch folder beside the program, named as a file of that
// folder and not as the program.
bool start_named_file(case_parser* p, std::string_view name) {
  // A name with '/' or one of the two dot names would not stand for a plain file directly in the
  // folder.
  if (name.empty() || name.find_first_of(" \t/") != std::string_view::npos || name == "." ||
      name == "..") {
    return fail(
        p, "'--- file' needs a file name without blanks or '/', got '" + std::string(name) + "'");
  }
  if (name == PROGRAM_FILE_NAME || name == MISSING_PROGRAM_FILE_NAME) {
    return fail(p, "'" + std::string(name) + "' is the program's file: write it as '--- program'");
  }
  // start_section leaves file sections out of `seen`, so repeated names have to be found here.
  for (const named_file& f : p->current.files) {
    if (f.name == name) return fail(p, "file '" + std::string(name) + "' given twice");
  }
  // The bytes stay empty until store_body fills them at the end of the section.
  p->current.files.push_back(named_file{std::string(name), std::string()});
  return true;
}

// "--- check [OPTION...] [status=N]": pilot-check OPTION... {prog}, and its exit status.
bool start_check(case_parser* p, std::string_view words) {
  check_verdict check;
  check.line = p->line_number;
  // Options and status=N may come in any order; if status=N is repeated, the last one counts. For
  // '-Wall {dir} status=1' this gives two options and status 1.
  for (text_template& word : parse_args(words)) {
    std::string text = flatten(word);
    // A word such as status={dir} has two pieces, so it is kept as an option instead of being read
    // as a number.
    if (word.size() == 1 && starts_with(text, STATUS_WORD)) {
      std::string_view value = std::string_view(text).substr(STATUS_WORD.size());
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
bool read_program_file(case_parser* p, std::string_view relative_path) {
#ifdef PILOT_SOURCE_DIR
  if (relative_path.empty() || relative_path.front() == '/') {
    return fail(p, "'--- program file' needs a path relative to the source tree");
  }
  std::string full_path = std::string(PILOT_SOURCE_DIR) + "/" + std::string(relative_path);
  std::ifstream file(full_path, std::ios::binary);
  // A stream that did not open gives no bytes here; the test below tells that apart from an empty
  // file.
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.is_open() || file.bad()) return fail(p, "cannot read program file " + full_path);
  // Stored like a body, when the section ends.
  std::string error;
  // add_bytes applies the section limit to files too. The bytes are not decoded, so backslashes in
  // the file stay as they are.
  if (!add_bytes(&p->body, bytes, 1, &error)) return fail(p, error);
  return true;
#else
  (void)relative_path;
  return fail(p, "'--- program file' needs PILOT_SOURCE_DIR in this build");
#endif
}

bool start_section(case_parser* p, std::string_view line) {
  if (p->state == parser_state::before_cases) {
    return fail(p, "section before the first '=== name' line");
  }
  // A body runs to the next "---" or "===" line: with the status last, the blank lines and
  // comments between cases belong to no body.
  if (p->state == parser_state::after_status) {
    return fail(p, "'--- status N' must be the last section of a case");
  }
  // Must run before p->section changes, since the old value decides where the finished body goes.
  store_body(p);
  std::string_view rest = trim(line.substr(SECTION_MARKER.size()));
  std::size_t space = rest.find_first_of(" \t");
  // Without a blank, space is npos and substr takes all of rest.
  std::string_view word = rest.substr(0, space);
  std::string_view option =
      space == std::string_view::npos ? std::string_view() : trim(rest.substr(space));

  section_kind section = section_kind::none;
  if (word == "program")
    section = section_kind::program;
  else if (word == "input")
    section = section_kind::input;
  else if (word == "output")
    section = section_kind::output;
  else if (word == "stderr")
    section = section_kind::error_output;
  else if (word == "status")
    section = section_kind::status;
  else if (word == "file")
    section = section_kind::file;
  else if (word == "check")
    section = section_kind::check;
  else
    return fail(p, "unknown section '" + std::string(rest) + "'");

  // A case may hold several files, each under its own name.
  if (section != section_kind::file && !p->seen.insert(section).second) {
    return fail(p, "section '" + std::string(word) + "' given twice");
  }
  // Leaves before the state becomes body, so that later lines are judged by the after_status
  // rules.
  if (section == section_kind::status) return parse_status(p, option);

  // Cleared for each section, then set again below for those whose content is settled by the
  // marker line itself.
  p->body_forbidden = false;
  p->section = section;
  p->state = parser_state::body;
  // File and check sections interpret the option text themselves, so they must leave before the
  // test for unexpected text.
  if (section == section_kind::file) return start_named_file(p, option);
  if (section == section_kind::check) return start_check(p, option);
  std::string_view option_word = option.substr(0, option.find_first_of(" \t"));
  // 'none' must be the whole option, while 'file' is only its first word because a path follows.
  // 'program none x' therefore ends at the unexpected text error.
  if (section == section_kind::program && option == "none") {
    p->current.program_missing = true;
    p->body_forbidden = true;
  } else if (section == section_kind::program && option_word == PROGRAM_FILE_OPTION) {
    if (!read_program_file(p, trim(option.substr(option_word.size())))) return false;
    p->body_forbidden = true;
  } else if (section == section_kind::input && option == "closed") {
    p->current.stdin_closed = true;
    p->body_forbidden = true;
  } else if (!option.empty()) {
    return fail(p, "unexpected text after '--- " + std::string(word) + "'");
  }
  // Set even when no lines follow, so that an empty stderr section differs from an absent one.
  if (section == section_kind::error_output) p->current.check_stderr = true;
  return true;
}

bool header_line(case_parser* p, std::string_view line) {
  std::string_view t = trim(line);
  if (starts_with(t, ARGS_KEY)) {
    if (p->args_given) return fail(p, "'args:' given twice");
    p->args_given = true;
    p->current.args = parse_args(t.substr(ARGS_KEY.size()));
    return true;
  }
  if (starts_with(t, ARGV0_KEY)) {
    if (p->argv0_given) return fail(p, "'argv0:' given twice");
    p->argv0_given = true;
    // The rest of the line is a single value: inner blanks are kept and {prog} is not replaced.
    p->current.argv0 = std::string(trim(t.substr(ARGV0_KEY.size())));
    return true;
  }
  if (starts_with(t, TOOL_KEY)) {
    if (p->tool_given) return fail(p, "'tool:' given twice");
    p->tool_given = true;
    std::string_view tool = trim(t.substr(TOOL_KEY.size()));
    for (const char* known : TOOLS) {
      if (tool == known) p->current.tool = known;
    }
    // An unknown name leaves the default in place, which then differs from what was written. An
    // empty 'tool:' fails the same way.
    if (p->current.tool != tool) {
      return fail(
          p, "'tool:' names pilot, pilot-check or pilot-test, not '" + std::string(tool) + "'");
    }
    return true;
  }
  if (is_ignorable(line)) return true;
  return fail(p, "expected 'tool:', 'args:', 'argv0:', a comment or a '---' section");
}

bool body_line(case_parser* p, std::string_view line) {
  // Even an empty line counts as a body here, so a section such as 'input closed' must be followed
  // directly by another marker.
  if (p->body_forbidden) {
    return fail(p, "this section takes no body (use '\\---' for a literal line)");
  }
  // The other sections are flattened when stored, which would lose placeholder pieces; there
  // {prog} stays plain text.
  bool placeholders = p->section == section_kind::output ||
                      p->section == section_kind::error_output || p->section == section_kind::check;
  std::string error;
  if (!decode_body_line(line, placeholders, &p->body, &error)) return fail(p, error);
  return true;
}

bool parse_line(case_parser* p, std::string_view line) {
  // Tested before the markers, so a file with CRLF line ends fails at its first line and no '\r'
  // gets into a name or a body.
  if (line.find('\r') != std::string_view::npos) {
    return fail(p, "carriage return in case file; write \\r instead");
  }
  // Markers count in every state but only at the very start of a line, so a body line that begins
  // with one must be written \--- or \=== instead.
  if (starts_with(line, CASE_MARKER)) return start_case(p, line);
  if (starts_with(line, SECTION_MARKER)) return start_section(p, line);
  switch (p->state) {
    case parser_state::before_cases:
      if (is_ignorable(line)) return true;
      return fail(p, "text before the first '=== name' line");
    case parser_state::header: return header_line(p, line);
    case parser_state::body: return body_line(p, line);
    case parser_state::after_status:
      if (is_ignorable(line)) return true;
      return fail(p,
                  "'--- status N' takes no body; start a section with '---' or a case with '==='");
  }
  return true;
}

}  // namespace

// Values are inserted as they are and not scanned again, so a path that contains {dir} is not
// expanded further.
std::string expand(const text_template& text, const placeholder_values& values) {
  std::string out;
  for (const text_piece& piece : text) {
    switch (piece.kind) {
      case piece_kind::literal: out += piece.bytes; break;
      case piece_kind::program_path: out += values.program_path; break;
      case piece_kind::directory_path: out += values.directory_path; break;
    }
  }
  return out;
}

bool decode_body_line(std::string_view line, bool with_placeholders, body_text* body,
                      std::string* error) {
  // Trailing blanks are invisible and editors drop them: they must be escaped.
  if (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
    *error = "a body line ends in a blank or tab; write it as \\s or \\t";
    return false;
  }
  // Bytes decoded before an error stay in the body, so the caller must give up on the body after a
  // false return.
  std::size_t pos = 0;
  while (pos < line.size()) {
    char c = line[pos];
    if (c == '\\') {
      if (pos + 1 == line.size()) return true;  // no line feed after this line
      if (!decode_escape(line, &pos, body, error)) return false;
      continue;
    }
    std::string_view rest = line.substr(pos);
    if (with_placeholders && starts_with(rest, PROGRAM_TOKEN)) {
      body->text.push_back(text_piece{piece_kind::program_path, std::string()});
      pos += PROGRAM_TOKEN.size();
      continue;
    }
    if (with_placeholders && starts_with(rest, DIRECTORY_TOKEN)) {
      body->text.push_back(text_piece{piece_kind::directory_path, std::string()});
      pos += DIRECTORY_TOKEN.size();
      continue;
    }
    // Searching from pos + 1 guarantees progress: a '{' that starts no placeholder is taken as a
    // literal byte together with the text after it.
    std::size_t next = line.find_first_of(with_placeholders ? "\\{" : "\\", pos + 1);
    if (next == std::string_view::npos) next = line.size();
    if (!add_bytes(body, line.substr(pos, next - pos), 1, error)) return false;
    pos = next;
  }
  return add_byte(body, '\n', error);
}

// The underscore is written only once a kept character follows, which collapses runs and drops
// trailing ones; the test on out drops leading ones. 'first: defaults' becomes first_defaults.
std::string sanitize_name(std::string_view name) {
  std::string out;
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

case_file parse_case_file(std::string_view contents, const std::string& path) {
  case_parser p;
  p.path = path;
  std::size_t pos = 0;
  // A final line feed leaves pos at the end of the contents, so it does not count as an extra
  // empty line.
  while (pos < contents.size()) {
    std::size_t end = contents.find('\n', pos);
    if (end == std::string_view::npos) end = contents.size();
    ++p.line_number;
    // On an error the result still holds the cases finished before it, so callers must look at
    // `ok` first.
    if (!parse_line(&p, contents.substr(pos, end - pos))) return p.result;
    pos = end + 1;
  }
  ++p.line_number;
  // The last case has no following header to close it.
  if (!finish_case(&p)) return p.result;
  if (p.result.cases.empty()) {
    // Set before the call because fail copies it into the result.
    p.line_number = 0;
    fail(&p, "file contains no cases");
  }
  return p.result;
}

}  // namespace pilot::transcript
