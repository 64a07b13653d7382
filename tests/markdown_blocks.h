// tests/markdown_blocks.h: the fenced blocks of a Markdown document (the guide, the README),
// read once for every test that runs what a document shows: its lessons and their output,
// pilot-check's findings, pilot-test's runs.
#ifndef PILOT_TESTS_MARKDOWN_BLOCKS_H
#define PILOT_TESTS_MARKDOWN_BLOCKS_H

#include <string>
#include <string_view>
#include <vector>

namespace pilot::markdown {

// A block between a line that begins with ``` and the next line of ``` alone.
struct fenced_block {
  int line = 0;                   // of the opening fence, counted from 1
  std::vector<std::string> info;  // the words after the opening fence: "output", "status=1"
  std::string body;               // every line of the block with its line feed
  bool follows_block = false;     // only blank lines stand between it and the block before
};

// Cuts `text` into its fenced blocks. False when a block is not closed, said in `*problem`.
bool read_fenced_blocks(std::string_view text, std::vector<fenced_block>* blocks,
                        std::string* problem);

// The words of `text`, split at blanks and tabs.
std::vector<std::string> split_words(std::string_view text);

// Reads a word "status=N", N an exit status (0 to 255), into `*status`; false for any other
// word.
bool read_status_word(std::string_view word, int* status);

}  // namespace pilot::markdown

#endif  // PILOT_TESTS_MARKDOWN_BLOCKS_H
