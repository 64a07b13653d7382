// The instruction table: a row for every letter the statement cut takes for an instruction,
// and none for any other byte.
#include "run/instructions.h"

#include <gtest/gtest.h>

#include <string>

#include "base/statement.h"

namespace pilot {

namespace {

TEST(Instructions, ARowForEveryInstructionLetter) {
  for (int c = 1; c < 256; c++) {
    std::string line = std::string(1, static_cast<char>(c)) + ":x";
    statement st = read_statement(line.c_str());
    SCOPED_TRACE(c);
    bool is_instruction = st.kind == statement_kind::instruction;
    const instruction* row = is_instruction ? find_instruction(st.letter) : nullptr;
    EXPECT_EQ(is_instruction, row != nullptr);
    if (row != nullptr) {
      EXPECT_EQ(row->plan != nullptr, st.letter == 'C' || st.letter == 'J');
    }
    EXPECT_EQ(row != nullptr && row->plan != nullptr,
              PLANNED_LETTERS.planned[static_cast<unsigned char>(c)]);
  }
  EXPECT_EQ(nullptr, find_instruction('R'));  // a remark is no instruction
  EXPECT_EQ(nullptr, find_instruction('t'));  // the cut gives letters in upper case
}

}  // namespace

}  // namespace pilot
