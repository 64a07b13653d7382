// The label table: names compared whole, duplicates refused, the dump in order of registration.
#include "state/labels.h"

#include <gtest/gtest.h>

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

}  // namespace

}  // namespace pilot
