// src/state/labels.cpp: labels in order of registration, with an index by name.
#include "state/labels.h"

#include "io/output.h"

const label_entry* label_table::find(std::string_view name) const {
  auto known = index_.find(name);
  return known == index_.end() ? nullptr : known->second;
}

bool label_table::add(std::string_view name, line_mark place) {
  auto known = index_.find(name);
  if (known != index_.end()) {
    cursor = known->second;
    return false;
  }
  entries_.push_back(label_entry{std::string(name), place});
  cursor = &entries_.back();
  index_.emplace(cursor->name, cursor);
  return true;
}

void label_table::dump(output& out) const {
  for (const label_entry& entry : entries_) {
    out.padded(entry.name.c_str(), LABEL_DUMP_CHARS);
    out.text(" at line ");
    out.number(entry.place.line);
    out.chr('\n');
  }
}
