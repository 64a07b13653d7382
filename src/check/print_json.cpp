// src/check/print_json.cpp: findings as JSON, valid UTF-8 whatever bytes the lesson holds.
#include <string>

#include "check/print.h"

namespace {

// The length of the valid UTF-8 sequence at `s[i]`, or 0.
size_t utf8_length(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
  if (c >= 0xF5 || length == 0 || i + length > s.size()) return 0;
  for (size_t k = 1; k < length; k++) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  }
  unsigned char second = static_cast<unsigned char>(s[i + 1]);
  if (c == 0xE0 && second < 0xA0) return 0;  // overlong
  if (c == 0xED && second >= 0xA0) return 0;  // a surrogate
  if (c == 0xF0 && second < 0x90) return 0;  // overlong
  if (c == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
  return length;
}

void string_value(std::string& out, const std::string& s) {
  static const char digits[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < s.size(); i++) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\t': out += "\\t"; continue;
      case '\r': out += "\\r"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out += digits[c >> 4];
      out += digits[c & 15];
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (size_t length = utf8_length(s, i); length > 0) {
      out.append(s, i, length);
      i += length - 1;
    } else {
      out += "\\ufffd";  // a byte that is no UTF-8
    }
  }
  out += '"';
}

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
  string_value(out, value);
}

}  // namespace

void print_json_open(std::string& out) { out += "["; }

void print_json_close(bool first, std::string& out) { out += first ? "]\n" : "\n]\n"; }

void print_json(const std::vector<finding>& findings, bool& first, std::string& out) {
  for (const finding& f : findings) {
    out += first ? "\n" : ",\n";
    first = false;
    out += '{';
    string_field(out, "file", f.file);
    out += ',';
    number_field(out, "line", f.line);
    out += ',';
    number_field(out, "column", f.column);
    out += ',';
    number_field(out, "end_column", f.end_column);
    out += ',';
    string_field(out, "severity", severity_name(f.level));
    out += ',';
    string_field(out, "rule", rule_of(f.rule).name);
    out += ',';
    string_field(out, "message", f.message);
    out += ",\"fix\":";
    if (f.has_fix) {
      out += '{';
      number_field(out, "line", f.fix.line);
      out += ',';
      number_field(out, "column", f.fix.column);
      out += ',';
      number_field(out, "end_column", f.fix.end_column);
      out += ',';
      string_field(out, "text", f.fix.text);
      out += '}';
    } else {
      out += "null";
    }
    out += ",\"notes\":[";
    for (size_t i = 0; i < f.notes.size(); i++) {
      if (i > 0) out += ',';
      out += '{';
      number_field(out, "line", f.notes[i].line);
      out += ',';
      number_field(out, "column", f.notes[i].column);
      out += ',';
      string_field(out, "message", f.notes[i].message);
      out += '}';
    }
    out += "]}";
  }
}
