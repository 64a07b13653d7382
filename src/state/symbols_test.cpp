// The variables: a number's text written out when it is asked for, as the number stands then,
// or the text it was typed as.
#include "state/symbols.h"

#include <gtest/gtest.h>

#include <string>

#include "base/output.h"

namespace pilot {

namespace {

TEST(Symbols, ANumbersTextIsItsValueWhenAsked) {
  symbol_table symbols;
  symbol* n = symbols.insert("#N");
  EXPECT_STREQ("", n->text());  // made, never set
  set_number(*n, 7);
  set_number(*n, -32768);
  EXPECT_STREQ("-32768", n->text());
  set_number(*n, 12);
  EXPECT_EQ(12, n->number);
  EXPECT_STREQ("12", n->text());  // a shorter text over a longer one
  set_number(*n, 5, "005");
  EXPECT_STREQ("005", n->text());  // as typed
  set_number(*n, 6);
  EXPECT_STREQ("6", n->text());
  set_number(*n, 9);
  n->set_text("nine", 4);  // a text given after the number stands
  EXPECT_STREQ("nine", n->text());
  EXPECT_EQ(9, n->number);

  symbol* w = symbols.insert("$W");
  w->set_text("world and more", 5);
  EXPECT_STREQ("world", w->text());

  set_number(*n, 31000);
  string_output out;
  symbols.dump(out);
  EXPECT_EQ(
      "\t#N                   '31000'\n"
      "\t$W                   'world'\n",
      out.str());
}

}  // namespace

}  // namespace pilot
