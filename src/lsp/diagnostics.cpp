// src/lsp/diagnostics.cpp: diagnostics graded and written.
#include "lsp/diagnostics.h"

#include "sys/json_text.h"

namespace pilot::lsp {

namespace {

// The numbers are the protocol's own DiagnosticSeverity values, so they go to the client as they
// stand and must not be renumbered.
constexpr int SEVERITY_ERROR = 1;
constexpr int SEVERITY_WARNING = 2;
constexpr int SEVERITY_INFORMATION = 3;
constexpr int TAG_UNNECESSARY = 1;  // the client fades the lines, as it does dead code
constexpr const char* SOURCE = "pilot-check";

// The checker's notes go out as information, 3. The switch has no default, so a compiler that
// warns about unhandled enumerators can point out a new level; the return behind it covers a value
// outside the enum, as an error.
int severity_of(check::severity level) {
  switch (level) {
    case check::severity::error: return SEVERITY_ERROR;
    case check::severity::warning: return SEVERITY_WARNING;
    case check::severity::note: return SEVERITY_INFORMATION;
  }
  return SEVERITY_ERROR;
}

}  // namespace

json diagnostic_json(const document& doc, const assist::diagnostic& d,
                     const client_options& client) {
  json out{{"range", range_json(d.range)},
           {"severity", severity_of(d.level)},
           {"source", SOURCE},
           {"message", d.message}};
  // Code, tags and related information are left out when there is nothing to say, not sent as null
  // or as empty lists. diagnostics_message has to leave them out under the same conditions.
  if (!d.code.empty()) out["code"] = d.code;
  if (d.unnecessary) out["tags"] = json::array({TAG_UNNECESSARY});
  if (!d.notes.empty() && client.related_information) {
    json related = json::array();
    for (const assist::diagnostic_note& note : d.notes) {
      // A note carries only a range, and its place is always in this same document, hence the
      // document's own URI.
      related.push_back(
          json{{"location", json{{"uri", doc.uri}, {"range", range_json(note.range)}}},
               {"message", note.message}});
    }
    out["relatedInformation"] = std::move(related);
  }
  return out;
}

json diagnostics_params(const document& doc, const client_options& client) {
  json list = json::array();
  for (const assist::diagnostic& d : assist::diagnostics_of(doc.lesson, client.encoding))
    list.push_back(diagnostic_json(doc, d, client));
  return json{{"uri", doc.uri}, {"version", doc.version}, {"diagnostics", std::move(list)}};
}

namespace {

void append_number(std::string& out, int64_t n) { out += std::to_string(n); }

void append_position(std::string& out, const text_position& p) {
  out += "{\"line\":";
  append_number(out, p.line);
  out += ",\"character\":";
  append_number(out, p.character);
  out += '}';
}

void append_range(std::string& out, const text_range& r) {
  out += "{\"start\":";
  append_position(out, r.start);
  out += ",\"end\":";
  append_position(out, r.end);
  out += '}';
}

}  // namespace

// A member added to or changed in diagnostic_json or diagnostics_params has to be changed here
// too. The test parses this text and compares values, so the order of the members is free, but not
// their names, values or presence.
std::string diagnostics_message(const document& doc, const client_options& client) {
  std::vector<assist::diagnostic> list = assist::diagnostics_of(doc.lesson, client.encoding);
  std::string out;
  // A rough size to save regrowing the string: 256 bytes for the envelope and 320 for each
  // diagnostic, so ten of them reserve 3456. Longer messages only make it grow.
  out.reserve(256 + list.size() * 320);
  out += "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument/publishDiagnostics\",\"params\":{\"uri\":";
  append_json_string(out, doc.uri);
  out += ",\"version\":";
  append_number(out, doc.version);
  out += ",\"diagnostics\":[";
  for (size_t i = 0; i < list.size(); i++) {
    const assist::diagnostic& d = list[i];
    if (i > 0) out += ',';
    out += "{\"range\":";
    append_range(out, d.range);
    out += ",\"severity\":";
    append_number(out, severity_of(d.level));
    out += ",\"source\":\"";
    // Written without escaping, which holds as long as the constant has no quote, backslash or
    // control character. The URI, messages and codes vary, so they go through append_json_string.
    out += SOURCE;
    out += "\",\"message\":";
    append_json_string(out, d.message);
    if (!d.code.empty()) {
      out += ",\"code\":";
      append_json_string(out, d.code);
    }
    if (d.unnecessary) {
      out += ",\"tags\":[";
      append_number(out, TAG_UNNECESSARY);
      out += ']';
    }
    if (!d.notes.empty() && client.related_information) {
      out += ",\"relatedInformation\":[";
      for (size_t n = 0; n < d.notes.size(); n++) {
        if (n > 0) out += ',';
        out += "{\"location\":{\"uri\":";
        append_json_string(out, doc.uri);
        out += ",\"range\":";
        append_range(out, d.notes[n].range);
        out += "},\"message\":";
        append_json_string(out, d.notes[n].message);
        out += '}';
      }
      out += ']';
    }
    out += '}';
  }
  // Closes the list of diagnostics, then the params, then the message itself.
  out += "]}}";
  return out;
}

}  // namespace pilot::lsp
