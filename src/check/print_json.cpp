// src/check/print_json.cpp: findings as JSON, valid UTF-8 whatever bytes the lesson holds.
#include <string>

#include "check/print.h"
#include "sys/json_text.h"

namespace pilot::check {

namespace {

// The name is written unescaped, so it must be plain text that needs no JSON escapes.
void number_field(std::string& out, const char* name, long long value) {
  out += '"';
  out += name;
  out += "\":";
  out += std::to_string(value);
}

void string_field(std::string& out, const char* name, const std::string& value) {
  out += '"';
  out += name;
  out += "\":";
  // The quotes round the value come from this call, along with the escapes; a byte that is not
  // UTF-8 becomes U+FFFD.
  append_json_string(out, value);
}

}  // namespace

void print_json_open(std::string& out) { out += "["; }

// When nothing was printed, `first` is still true and the array closes as `[]` on one line.
void print_json_close(bool first, std::string& out) { out += first ? "]\n" : "\n]\n"; }

void print_json(const std::vector<finding>& findings, bool& first, std::string& out) {
  for (const finding& f : findings) print_json(f, first, out);
}

void print_json(const finding& f, bool& first, std::string& out) {
  {
    // The separator goes in front of the object, and `first` is the caller's, so several calls can
    // fill one array without a stray comma.
    out += first ? "\n" : ",\n";
    first = false;
    out += '{';
    string_field(out, "file", f.file);
    out += ',';
    number_field(out, "line", f.line);
    out += ',';
    // Columns here count characters, not bytes: a `$X` at byte 11 behind one two-byte letter is
    // given as 10.
    number_field(out, "column", f.char_column);
    out += ',';
    number_field(out, "end_column", f.char_end_column);
    out += ',';
    string_field(out, "severity", severity_name(f.level));
    out += ',';
    string_field(out, "rule", rule_of(f.rule).name);
    out += ',';
    string_field(out, "message", f.message);
    // The key is written even without a fix, as null, so each object has the same fields.
    out += ",\"fix\":";
    if (f.has_fix) {
      out += '{';
      number_field(out, "line", f.fix.line);
      out += ',';
      number_field(out, "column", f.fix.char_column);
      out += ',';
      number_field(out, "end_column", f.fix.char_end_column);
      out += ',';
      string_field(out, "text", f.fix.text);
      // This also closes the fix object opened above.
      out += f.fix.safe ? ",\"safe\":true}" : ",\"safe\":false}";
    } else {
      out += "null";
    }
    out += ",\"notes\":[";
    for (size_t i = 0; i < f.notes.size(); i++) {
      if (i > 0) out += ',';
      out += '{';
      number_field(out, "line", f.notes[i].line);
      out += ',';
      number_field(out, "column", f.notes[i].char_column);
      out += ',';
      string_field(out, "message", f.notes[i].message);
      out += '}';
    }
    out += "]}";
  }
}

}  // namespace pilot::check
