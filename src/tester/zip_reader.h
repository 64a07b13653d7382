// src/tester/zip_reader.h: the files of a zip (as a learning platform or a shared drive hands
// a class's records over), read from its bytes and held to limits.
//
// A zip is input from outside: nothing it declares is trusted. Its central directory is read
// first and held to the limits before any entry is inflated (the count of entries, the bytes
// they declare, each and together), so a zip bomb is refused before it costs anything; an
// entry inflates to exactly the size it declares, never a byte past it, and its CRC-32 must
// match. Entries are never written anywhere, but a name with a ".." part, a name from the
// root, or one with a control byte is refused all the same: it names no file of the class.
#ifndef PILOT_TESTER_ZIP_READER_H
#define PILOT_TESTER_ZIP_READER_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pilot::tester {

struct zip_limits {
  size_t max_entries = 0;      // entries in the zip, of any kind
  size_t max_entry_bytes = 0;  // what one entry taken may inflate to
  size_t max_total_bytes = 0;  // what all the entries taken may inflate to together
};

struct zip_entry {
  std::string name;  // as the zip names it, folders included ("Ann/capitals.scenarios")
  std::string bytes;
};

struct zip_reading {
  std::vector<zip_entry> entries;     // the entries taken, in the zip's order
  std::vector<std::string> problems;  // an entry refused: "entry 'NAME': why"
  std::string failure;                // the zip as a whole cannot be read: why ("" when it can)
};

// True when `bytes` begin as a zip does (a local file header, or the end of an empty zip).
bool looks_like_zip(std::string_view bytes);

// Reads the entries of the zip `zip` that `wanted` takes by their names (every file when it is
// empty; folders are passed over).
zip_reading read_zip(std::string_view zip, const zip_limits& limits,
                     const std::function<bool(std::string_view name)>& wanted = {});

}  // namespace pilot::tester

#endif  // PILOT_TESTER_ZIP_READER_H
