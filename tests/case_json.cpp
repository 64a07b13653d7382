// tests/case_json.cpp: the case files (*.t) and scenario files (*.scenarios) as the suite's
// parsers read them, printed as JSON for the page's tests (web/test/case-files.mjs), so that
// no second parser of either form is written in JavaScript.
//
// Usage: case_json [--max-bytes N] FILE...
// Prints one JSON array with an object for each FILE, in order:
//   {"path": FILE, "cases": [...]}       for a case file (tests/transcripts/README.md)
//   {"path": FILE, "scenarios": [...]}   for a scenario file (docs/pilot-test.1)
// Bytes (programs, inputs, files, answers, outputs) are given in base64, since the JSON writer
// shows bytes that are not UTF-8 as U+FFFD and a case must keep every byte. A case whose
// program, input or files are longer than --max-bytes has "too_large": true and its bytes left
// out. Exits with 0, or 1 (a file that cannot be read or parsed) and 2 (a wrong command line)
// with a message on standard error.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "case_file.h"
#include "scratch_folder.h"
#include "sys/json_text.h"
#include "sys/options.h"
#include "tester/scenario_parser.h"

namespace pilot::transcript {
namespace {

constexpr int EXIT_BAD_FILE = 1;
constexpr int EXIT_USAGE = 2;
constexpr const char* USAGE = "Usage: case_json [--max-bytes N] FILE.t|FILE.scenarios...\n";
constexpr std::string_view SCENARIO_SUFFIX = ".scenarios";
constexpr std::string_view BASE64_DIGITS =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t BYTES_PER_QUANTUM = 3;

std::string base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + BYTES_PER_QUANTUM - 1) / BYTES_PER_QUANTUM * 4);
  for (size_t i = 0; i < bytes.size(); i += BYTES_PER_QUANTUM) {
    size_t n = std::min(BYTES_PER_QUANTUM, bytes.size() - i);
    unsigned quantum = 0;
    for (size_t k = 0; k < BYTES_PER_QUANTUM; ++k) {
      quantum = (quantum << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (size_t k = 0; k < 4; ++k) {
      out += k <= n ? BASE64_DIGITS[(quantum >> (18 - 6 * k)) & 0x3f] : '=';
    }
  }
  return out;
}

// Appends `"key": ` to an object being written; a comma first unless it is the first key.
struct json_object {
  std::string& out;
  bool first = true;
  explicit json_object(std::string& o) : out(o) { out += '{'; }
  std::string& key(std::string_view name) {
    if (!first) out += ", ";
    first = false;
    append_json_string(out, name);
    out += ": ";
    return out;
  }
  void string(std::string_view name, std::string_view value) {
    append_json_string(key(name), value);
  }
  void bytes(std::string_view name, std::string_view value) {
    append_json_string(key(name), base64(value));
  }
  void number(std::string_view name, long value) { key(name) += std::to_string(value); }
  void boolean(std::string_view name, bool value) { key(name) += value ? "true" : "false"; }
  void null(std::string_view name) { key(name) += "null"; }
  void close() { out += '}'; }
};

// An argument of a case as written: its bytes, with {prog} and {dir} where they stand.
std::string written(const text_template& text) {
  std::string out;
  for (const text_piece& piece : text) {
    if (piece.kind == piece_kind::literal) out += piece.bytes;
    if (piece.kind == piece_kind::program_path) out += "{prog}";
    if (piece.kind == piece_kind::directory_path) out += "{dir}";
  }
  return out;
}

void append_case(std::string& out, const test_case& c, size_t max_bytes) {
  size_t size = c.program.size() + c.input.size();
  for (const named_file& f : c.files) size += f.bytes.size();
  bool too_large = size > max_bytes;
  json_object o(out);
  o.string("name", c.name);
  o.number("line", c.line);
  o.string("tool", c.tool);
  o.string("argv0", c.argv0);
  o.key("args") += '[';
  for (size_t i = 0; i < c.args.size(); ++i) {
    if (i > 0) out += ", ";
    append_json_string(out, written(c.args[i]));
  }
  out += ']';
  o.boolean("too_large", too_large);
  if (c.program_missing || too_large) {
    o.null("program");
  } else {
    o.bytes("program", c.program);
  }
  if (c.stdin_closed || too_large) {
    o.null("input");
  } else {
    o.bytes("input", c.input);
  }
  o.key("files") += '[';
  for (size_t i = 0; i < c.files.size() && !too_large; ++i) {
    if (i > 0) out += ", ";
    json_object f(out);
    f.string("name", c.files[i].name);
    f.bytes("bytes", c.files[i].bytes);
    f.close();
  }
  out += ']';
  o.boolean("has_check", c.check.has_value());
  o.number("status", c.status);
  o.close();
}

void append_scenario(std::string& out, const tester::scenario& s) {
  json_object o(out);
  o.string("name", s.name);
  o.number("line", s.line);
  o.string("lesson", s.lesson);
  o.boolean("trace", s.trace);
  o.key("answers") += '[';
  for (size_t i = 0; i < s.answers.size(); ++i) {
    if (i > 0) out += ", ";
    append_json_string(out, base64(s.answers[i]));
  }
  out += ']';
  o.boolean("input_ends", s.input_ends);
  if (s.output) {
    o.bytes("output", *s.output);
  } else {
    o.null("output");
  }
  o.number("status", s.status);
  o.close();
}

// Appends the object of one file; "" or why it could not be read.
std::string append_file(std::string& out, const std::string& path, size_t max_bytes) {
  std::string text;
  if (!read_file(path, &text)) return path + ": cannot be read";
  json_object o(out);
  o.string("path", path);
  bool scenarios =
      path.size() >= SCENARIO_SUFFIX.size() &&
      path.compare(path.size() - SCENARIO_SUFFIX.size(), std::string::npos, SCENARIO_SUFFIX) == 0;
  if (scenarios) {
    tester::scenario_file file;
    std::vector<tester::format_error> errors;
    if (!tester::parse_scenario_file(text, file, errors)) {
      return path + ":" + std::to_string(errors[0].line) + ": " + errors[0].message;
    }
    o.key("scenarios") += '[';
    for (size_t i = 0; i < file.scenarios.size(); ++i) {
      if (i > 0) out += ", ";
      append_scenario(out, file.scenarios[i]);
    }
  } else {
    case_file parsed = parse_case_file(text, path);
    if (!parsed.ok) return path + ":" + std::to_string(parsed.error_line) + ": " + parsed.error;
    o.key("cases") += '[';
    for (size_t i = 0; i < parsed.cases.size(); ++i) {
      if (i > 0) out += ", ";
      append_case(out, parsed.cases[i], max_bytes);
    }
  }
  out += ']';
  o.close();
  return "";
}

int usage_error(const std::string& message) {
  std::fprintf(stderr, "case_json: %s\n%s", message.c_str(), USAGE);
  return EXIT_USAGE;
}

int run(const std::vector<std::string>& args) {
  size_t max_bytes = MAX_SECTION_BYTES;
  std::vector<std::string> files;
  option_reader options(args);
  while (options.next()) {
    std::string value;
    if (options.is_file()) {
      files.push_back(options.arg());
    } else if (options.is("--help")) {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (options.take("--max-bytes", "a number", value)) {
      if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos ||
          value.size() > std::to_string(MAX_SECTION_BYTES).size()) {
        return usage_error("--max-bytes needs a number, not '" + value + "'");
      }
      max_bytes = std::stoul(value);
    } else {
      return usage_error(options.unknown());
    }
    if (options.failed()) return usage_error(options.error());
  }
  if (files.empty()) return usage_error("no file named");
  std::string out = "[";
  for (size_t i = 0; i < files.size(); ++i) {
    if (i > 0) out += ",\n";
    if (std::string problem = append_file(out, files[i], max_bytes); !problem.empty()) {
      std::fprintf(stderr, "case_json: %s\n", problem.c_str());
      return EXIT_BAD_FILE;
    }
  }
  out += "]\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : EXIT_BAD_FILE;
}

}  // namespace
}  // namespace pilot::transcript

int main(int argc, char** argv) {
  return pilot::transcript::run(std::vector<std::string>(argv + 1, argv + argc));
}
