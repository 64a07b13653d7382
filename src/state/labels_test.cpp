// The label table: names compared whole, duplicates refused, the dump in order of registration.
#include "state/labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/output.h"

namespace pilot {

namespace {

TEST(LabelTable, AddFindAndDump) {
  label_table labels;
  EXPECT_TRUE(labels.add("*LOOP", line_mark{4, 30}));
  EXPECT_TRUE(labels.add("*loop", line_mark{9, 80}));
  EXPECT_TRUE(labels.add("*A_LABEL_LONGER_THAN_TWENTY", line_mark{12, 120}));
  EXPECT_TRUE(labels.add("  *TOP", line_mark{13, 127}));

  EXPECT_FALSE(labels.add("*LOOP", line_mark{20, 200}));  // the first stays the target
  ASSERT_NE(nullptr, labels.cursor);
  EXPECT_EQ(4, labels.cursor->place.line);

  ASSERT_NE(nullptr, labels.find("*LOOP"));
  EXPECT_EQ(30, labels.find("*LOOP")->place.offset);
  EXPECT_EQ(9, labels.find("*loop")->place.line);
  EXPECT_EQ(nullptr, labels.find("LOOP"));
  EXPECT_EQ(nullptr, labels.find("*LOOP "));
  EXPECT_EQ(nullptr, labels.find("*A_LABEL_LONGER_THAN"));  // compared whole, not cut
  EXPECT_NE(nullptr, labels.find("*A_LABEL_LONGER_THAN_TWENTY"));

  string_output out;
  labels.dump(out);
  EXPECT_EQ(
      "*LOOP                at line 4\n"
      "*loop                at line 9\n"
      "*A_LABEL_LONGER_THAN at line 12\n"
      "  *TOP               at line 13\n",
      out.str());
}

// Names of every length up to two chunks and more, each differing from the others only in one
// byte, at every place: the hash takes a name's last chunk in overlapping pieces and the names
// are compared a word at a time, the last word overlapping, so each place must count.
TEST(LabelTable, NamesDifferingInOneByteAtAnyPlace) {
  label_table labels;
  std::vector<std::string> names;
  for (size_t length = 1; length <= 20; length++) {
    std::string base(length, 'a');
    base[0] = '*';
    names.push_back(base);
    for (size_t at = 1; at < length; at++) {
      std::string other = base;
      other[at] = 'b';
      names.push_back(other);
    }
  }
  for (size_t i = 0; i < names.size(); i++) {
    SCOPED_TRACE(names[i]);
    EXPECT_TRUE(labels.add(names[i], line_mark{static_cast<line_no>(i + 1), 0}));
  }
  for (size_t i = 0; i < names.size(); i++) {
    SCOPED_TRACE(names[i]);
    const label_entry* found = labels.find(std::string_view(names[i]));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(static_cast<line_no>(i + 1), found->place.line);
    EXPECT_EQ(names[i], found->name());
    // The label found last, of the same length, is not taken for another (a name held as
    // text is compared with it first).
    const label_entry* again = labels.find(names[i].c_str());
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(found, again);
    if (i > 0 && names[i - 1].size() == names[i].size()) {
      EXPECT_EQ(static_cast<line_no>(i), labels.find(names[i - 1].c_str())->place.line);
    }
    std::string missing = names[i];
    missing[0] = '#';
    EXPECT_EQ(nullptr, labels.find(std::string_view(missing)));
    EXPECT_EQ(nullptr, labels.find(missing.c_str()));
  }
}

// Thousands of labels, the index laid out again as it grows: each is found, and found again
// right after another.
TEST(LabelTable, ManyLabelsAllFound) {
  label_table labels;
  const int count = 20000;
  for (int k = 0; k < count; k++) {
    ASSERT_TRUE(labels.add("*L" + std::to_string(k), line_mark{k + 1, 10 * k}));
  }
  for (int k = 0; k < count; k++) {
    const label_entry* found = labels.find(std::string_view("*L" + std::to_string(k)));
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(k + 1, found->place.line);
  }
  EXPECT_EQ(nullptr, labels.find(std::string_view("*L" + std::to_string(count))));
}

}  // namespace

}  // namespace pilot
