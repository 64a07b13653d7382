// src/state/labels.h: the table of the labels met so far.
//
// A label line is a line whose first character other than blanks and tabs is "*"; the whole
// line is its name. A label becomes known only when execution or a search for a label first
// reads its line (src/flow/labels.h registers it).
#ifndef PILOT_STATE_LABELS_H
#define PILOT_STATE_LABELS_H

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/limits.h"
#include "io/program_reader.h"

class output;

struct label_entry {
  std::string name;  // the whole label line, kept whole however long
  line_mark place;   // the label line, and where the line after it begins
};

class label_table {
 public:
  // The label of that name, or null.
  const label_entry* find(std::string_view name) const;

  // Registers a new name at `place` and makes it the cursor. A name already known is not
  // added: the cursor goes to its entry, and the result is false.
  bool add(std::string_view name, line_mark place);

  // Prints "<name cut or padded to 20> at line <n>" for every label, in order of registration.
  void dump(output& out) const;

  const label_entry* cursor = nullptr;  // the entry add stopped on last
  line_no last_label_line = 0;          // the line of the last label line offered and accepted

 private:
  // In order of registration. A deque never moves its entries, so the index may point at
  // them and view their names.
  std::deque<label_entry> entries_;
  std::unordered_map<std::string_view, const label_entry*> index_;
};

#endif  // PILOT_STATE_LABELS_H
