// src/state/symbols.cpp: variables kept in an ordered map.
#include "state/symbols.h"

#include <cstring>

#include "io/output.h"

symbol* symbol_table::insert(std::string_view name) {
  auto at = table_.find(name);
  if (at != table_.end()) return &at->second;
  symbol& s = table_.emplace(std::string(name), symbol{}).first->second;
  size_t length = name.size() < MAX_NAME_CHARS ? name.size() : MAX_NAME_CHARS;
  std::memcpy(s.name, name.data(), length);
  s.name[length] = '\0';
  return &s;
}

symbol* symbol_table::find(std::string_view name) {
  auto at = table_.find(name);
  return at == table_.end() ? nullptr : &at->second;
}

void symbol_table::dump(output& out) const {
  for (const auto& entry : table_) {
    out.chr('\t');
    out.padded(entry.second.name, SYMBOL_DUMP_CHARS);
    out.text(" '");
    out.text(entry.second.text);
    out.text("'\n");
  }
}
