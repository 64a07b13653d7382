// vars/symbols.cpp: variables kept in an ordered map, so a look-up costs O(log n) whatever
// order they were created in, and the dump comes out in byte order of the names.
#include "vars/symbols.h"

#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "core/output.h"

symbol* last_symbol = nullptr;

namespace {

// std::string compares as unsigned bytes, a prefix first: the order of the dump.
std::map<std::string, symbol, std::less<>> symbol_table;

}  // namespace

symbol* insert_symbol(const char* name) {
  auto [at, created] = symbol_table.try_emplace(name);
  symbol* s = &at->second;
  if (created) {
    size_t length = strnlen(name, MAX_NAME_CHARS);
    std::memcpy(s->name, name, length);
    s->name[length] = '\0';
    s->text[0] = '\0';
    s->number = 0;
  }
  last_symbol = s;
  return s;
}

symbol* find_symbol(const char* name) {
  auto at = symbol_table.find(std::string_view(name));
  return at == symbol_table.end() ? nullptr : &at->second;
}

void dump_symbols() {
  for (const auto& entry : symbol_table) {
    out_char('\t');
    out_padded(entry.second.name, SYMBOL_DUMP_CHARS);
    out_text(" '");
    out_text(entry.second.text);
    out_text("'\n");
  }
}

void clear_symbols() {
  symbol_table.clear();
  last_symbol = nullptr;
}
