// src/flow/labels.cpp: label lines met by execution or a search, and repositioning.
#include "flow/labels.h"

#include <string_view>

#include "state/report.h"
#include "sys/same_bytes.h"

namespace pilot {

namespace {

void search_label(run_state& run, const char* name) {
  output& out = run.out;
  if (run.trace) {
    out.text("\tget_to_label(");
    out.text(name);
    out.text(")\n");
  } else {
    // Every label line up to the furthest line read is known already, and the name is not
    // among them: without the trace nothing shows those lines, so they need not be read again.
    run.program.skip_to_furthest();
  }
  const std::string_view sought(name);  // measured once, not at every label met
  char line[MAX_LINE_CHARS + 1];
  for (;;) {
    const line_span& span = run.program.read_line(line);
    if (!span) break;
    if (run.trace) {
      out.number(run.program.line_number);
      out.text(" >> ");
      out.text(line);
      out.chr('\n');
    }
    if (line[0] != '*') continue;  // an indented label line is passed by
    note_label(run, line, span.length, run.program.line_number);
    const label_entry* met = run.labels.cursor;
    if (met != nullptr && met->length == sought.size() &&
        same_bytes(met->name().data(), sought.data(), sought.size())) {
      return;
    }
  }
  report_fatal(run, ERR_LABEL_NOT_FOUND, name);
}

}  // namespace

void note_label(run_state& run, const char* text, size_t length, line_no line) {
  if (line <= run.labels.last_label_line) return;
  if (!run.labels.add(std::string_view(text, length), run.program.mark())) {
    report_error(run, ERR_DUPLICATE_LABEL, text);
  }
  run.labels.last_label_line = line;
}

void get_to_label(run_state& run, const char* name) {
  const label_entry* known = run.labels.find(name);
  if (known != nullptr) {
    get_to_line(run, known->place);
  } else {
    search_label(run, name);
  }
}

void get_to_line(run_state& run, line_mark place) {
  if (run.program.seek(place)) return;
  // The program may have changed since it was opened: count lines as they now are.
  if (place.line < run.program.line_number) run.program.rewind();
  char line[MAX_LINE_CHARS + 1];
  while (run.program.line_number < place.line) {
    if (!run.program.read_line(line)) {
      report_fatal(run, ERR_EOF_IN_SEARCH, nullptr);
      return;
    }
  }
}

}  // namespace pilot
