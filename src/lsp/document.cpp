// src/lsp/document.cpp: texts edited by ranges.
#include "lsp/document.h"

#include <utility>

#include "base/char_class.h"

namespace pilot::lsp {

// Keeps a lesson's text, its line index and what was found in it in step. Every new text ends in
// `set_text`, which rebuilds the index and sets `checked` and `surveyed` to -1, so old results are
// not taken for current even if the client repeats a version number. `check_document` and
// `survey_document` then do their work at most once until the next text arrives.
void document::set_text(std::string new_text, int64_t new_version) {
  text = std::move(new_text);
  version = new_version;
  lines.build(text);
  checked = -1;
  surveyed = -1;
}

std::string document::file_name() const {
  std::string_view name = uri;
  size_t slash = name.find_last_of('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::string out;
  // Percent escapes of the URI, such as %20 for a blank, as the file's own characters.
  for (size_t i = 0; i < name.size(); i++) {
    // "%20" gives 2 * 16 + 0 = 32, a blank. A "%" without two hex digits after it is copied as it
    // stands.
    if (name[i] == '%' && i + 2 < name.size() && hex_digit_value(name[i + 1]) >= 0 &&
        hex_digit_value(name[i + 2]) >= 0) {
      out += static_cast<char>(hex_digit_value(name[i + 1]) * 16 + hex_digit_value(name[i + 2]));
      i += 2;
    } else {
      out += name[i];
    }
  }
  return out.empty() ? std::string("lesson") : out;
}

void apply_changes(document& doc, const std::vector<text_change>& changes, int64_t version,
                   position_encoding encoding) {
  // The text and index are moved out, so the document is not usable until `set_text` below puts a
  // text back.
  std::string text = std::move(doc.text);
  line_index lines = std::move(doc.lines);
  for (size_t i = 0; i < changes.size(); i++) {
    const text_change& change = changes[i];
    if (!change.has_range) {
      text = change.text;
    } else {
      size_t start = lines.offset_of(text, change.start, encoding);
      size_t end = lines.offset_of(text, change.end, encoding);
      // A reversed range is put in order, since `end - start` would otherwise wrap around.
      if (end < start) std::swap(start, end);
      text.replace(start, end - start, change.text);
    }
    // Each change's positions refer to the text left by the change before it, so the index must
    // follow. After the last change `set_text` builds it.
    if (i + 1 < changes.size()) lines.build(text);
  }
  doc.set_text(std::move(text), version);
}

void check_document(document& doc, const check::check_options& options) {
  // Only the version is compared, not the options: for new options to take effect on the same
  // text, `checked` must be reset first.
  if (doc.checked == doc.version) return;
  if (doc.too_large()) {
    // An empty result replaces the findings of an earlier, smaller version.
    doc.result = check::check_result();
  } else {
    doc.result = check::check_lesson(doc.file_name(), doc.text, options);
  }
  doc.checked = doc.version;
}

void survey_document(document& doc) {
  if (doc.surveyed == doc.version) return;
  doc.mentions.clear();
  if (!doc.too_large()) doc.mentions = check::find_mentions(doc.text);
  doc.surveyed = doc.version;
}

}  // namespace pilot::lsp
