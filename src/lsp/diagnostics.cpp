// src/lsp/diagnostics.cpp: findings placed, graded and explained.
#include "lsp/diagnostics.h"

#include "lsp/places.h"

namespace pilot::lsp {

namespace {

// Turns the checker's findings into the protocol's diagnostic objects. `diagnostics_params` makes
// the whole message for a document, with a problem that concerns the lesson itself first and then
// one diagnostic per finding through `diagnostic_of`. Places go through the client's encoding, and
// the form of the notes depends on what the client can show.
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
  // Reached only by a value that is none of the enumerators, which is then graded as an error.
  return SEVERITY_ERROR;
}

}  // namespace

json diagnostic_of(const document& doc, const check::finding& f, const client_options& client) {
  json d{{"range", place_range(doc, f.line, f.column, f.end_column, client.encoding)},
         {"severity", severity_of(f.level)},
         {"code", check::rule_of(f.rule).name},
         {"source", SOURCE},
         {"message", f.message}};
  if (f.rule == check::rule_id::unreachable) d["tags"] = json::array({TAG_UNNECESSARY});
  if (!f.notes.empty()) {
    if (client.related_information) {
      json related = json::array();
      for (const check::finding_note& note : f.notes) {
        // A note has a single column, used for both ends, so its range is empty and marks a point.
        related.push_back(
            json{{"location", location_json(doc, place_range(doc, note.line, note.column,
                                                             note.column, client.encoding))},
                 {"message", note.message}});
      }
      d["relatedInformation"] = std::move(related);
    } else {
      // The message set above is replaced by one with each note on a line of its own, so that the
      // notes are not lost.
      std::string message = f.message;
      for (const check::finding_note& note : f.notes) message += "\n" + note.message;
      d["message"] = message;
    }
  }
  return d;
}

// The list is sent even when it is empty, because that is how the client learns to clear the
// diagnostics it showed before. The version tells it which text they belong to.
json diagnostics_params(const document& doc, const client_options& client) {
  json list = json::array();
  if (!doc.result.problem.empty()) {
    // A problem has no place of its own, so both ends are the same default position.
    text_position start;
    list.push_back(json{{"range", range_json(start, start)},
                        {"severity", SEVERITY_ERROR},
                        {"source", SOURCE},
                        {"message", doc.file_name() + ": " + doc.result.problem}});
  }
  for (const check::finding& f : doc.result.findings) list.push_back(diagnostic_of(doc, f, client));
  return json{{"uri", doc.uri}, {"version", doc.version}, {"diagnostics", std::move(list)}};
}

}  // namespace pilot::lsp
