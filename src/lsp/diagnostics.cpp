// src/lsp/diagnostics.cpp: diagnostics graded and written.
#include "lsp/diagnostics.h"

namespace pilot::lsp {

namespace {

constexpr int SEVERITY_ERROR = 1;
constexpr int SEVERITY_WARNING = 2;
constexpr int SEVERITY_INFORMATION = 3;
constexpr int TAG_UNNECESSARY = 1;  // the client fades the lines, as it does dead code
constexpr const char* SOURCE = "pilot-check";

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
  if (!d.code.empty()) out["code"] = d.code;
  if (d.unnecessary) out["tags"] = json::array({TAG_UNNECESSARY});
  if (!d.notes.empty() && client.related_information) {
    json related = json::array();
    for (const assist::diagnostic_note& note : d.notes) {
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

}  // namespace pilot::lsp
