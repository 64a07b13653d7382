// tests/markdown_blocks.cpp: the fenced blocks of a Markdown document.
#include "markdown_blocks.h"

#include <charconv>
#include <system_error>

namespace pilot::markdown {
namespace {

constexpr std::string_view FENCE = "```";
constexpr std::string_view STATUS_KEY = "status=";
constexpr int MAX_EXIT_STATUS = 255;  // an exit status is one byte

}  // namespace

// A run of blanks and tabs is one gap, so no word is empty and a blank line gives an empty list;
// read_fenced_blocks relies on this to know blank lines and closing fences.
std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  size_t pos = 0;
  while ((pos = text.find_first_not_of(" \t", pos)) != std::string_view::npos) {
    size_t end = text.find_first_of(" \t", pos);
    if (end == std::string_view::npos) end = text.size();
    words.emplace_back(text.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

bool read_fenced_blocks(std::string_view text, std::vector<fenced_block>* blocks,
                        std::string* problem) {
  bool inside = false;
  bool only_blank_since_block = false;
  int number = 0;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Behind a last line without a line feed this is text.size() + 1, which ends the loop.
    pos = end + 1;
    ++number;
    bool fence = line.substr(0, FENCE.size()) == FENCE;
    std::vector<std::string> info =
        fence ? split_words(line.substr(FENCE.size())) : std::vector<std::string>{};
    // Only a fence without words closes a block: "```text" inside one is kept as a line of its
    // body.
    if (inside && fence && info.empty()) {
      inside = false;
      only_blank_since_block = true;
    } else if (inside) {
      blocks->back().body.append(line).push_back('\n');
    } else if (fence) {
      // The first block gets false here, as the flag is set only when a block closes.
      blocks->push_back({number, std::move(info), "", only_blank_since_block});
      inside = true;
    } else if (!split_words(line).empty()) {
      only_blank_since_block = false;
    }
  }
  if (!inside) return true;
  *problem = "the block at line " + std::to_string(blocks->back().line) + " is not closed";
  // The unclosed block stays last in `*blocks` with the body read so far.
  return false;
}

bool read_status_word(std::string_view word, int* status) {
  if (word.substr(0, STATUS_KEY.size()) != STATUS_KEY) return false;
  std::string_view digits = word.substr(STATUS_KEY.size());
  int value = -1;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first character that is no digit, so "status=1x" reads 1 but leaves
  // `end` short and is refused; "status=256" fails the range. `*status` keeps its old value on
  // false.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value < 0 ||
      value > MAX_EXIT_STATUS) {
    return false;
  }
  *status = value;
  return true;
}

}  // namespace pilot::markdown
