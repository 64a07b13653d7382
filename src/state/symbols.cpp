// src/state/symbols.cpp: variables kept in an ordered map.
#include "state/symbols.h"

#include <cstring>

#include "base/output.h"

namespace pilot {

bool symbol_table::is_last(const char* name) const {
  if (last_name_ == nullptr) return false;
  const char* known = last_name_->c_str();
  size_t length = last_name_->size();
  for (size_t i = 0; i < length; i++) {
    if (name[i] != known[i]) return false;  // also at the end of a shorter name
  }
  // With "#N" remembered, "#NO" passes the loop and fails here, its third byte being 'O' and not
  // the end.
  return name[length] == '\0';
}

symbol* symbol_table::insert(std::string_view name) {
  auto at = table_.find(name);
  if (at == table_.end()) {
    at = table_.emplace(std::string(name), symbol{}).first;
    // Only the record's copy is cut to MAX_NAME_CHARS; the map key keeps the whole name, so longer
    // names that begin alike stay separate variables.
    size_t length = name.size() < MAX_NAME_CHARS ? name.size() : MAX_NAME_CHARS;
    std::memcpy(at->second.name, name.data(), length);
    at->second.name[length] = '\0';
  }
  // Map entries never move, so the pointers remembered here stay good while later names are added.
  name_last(at->first, at->second);
  return last_;
}

symbol* symbol_table::insert(const char* name) {
  return is_last(name) ? last_ : insert(std::string_view(name));
}

symbol* symbol_table::find_in_table(std::string_view name) {
  auto at = table_.find(name);
  if (at == table_.end()) return nullptr;
  // Reached only on a hit: a miss leaves the variable remembered before in place.
  name_last(at->first, at->second);
  return last_;
}

symbol* symbol_table::find(const char* name) {
  return is_last(name) ? last_ : find(std::string_view(name));
}

void symbol_table::dump(output& out) const {
  for (const auto& entry : table_) {
    out.chr('\t');
    out.padded(entry.second.name, SYMBOL_DUMP_CHARS);
    out.text(" '");
    out.text(entry.second.text());
    out.text("'\n");
  }
}

}  // namespace pilot
