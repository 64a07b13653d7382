/*
 * Turns captured bytes into text that a person can compare when a test fails. describe_mismatch
 * finds the first differing offset and gives it to both show_block calls, so the two blocks centre
 * on the same place. show_block cuts its window before it escapes, so the offsets and sizes in a
 * report count raw bytes, not escaped characters.
 */
#include "byte_text.h"

#include <algorithm>

namespace pilot::transcript {
namespace {

constexpr unsigned char FIRST_PRINTABLE = 32;
constexpr unsigned char DELETE = 127;
constexpr std::string_view INDENT = "    |";

}  // namespace

std::string escape_bytes(std::string_view bytes) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // Where char is signed, 0xc3 is negative: it would pass for a control byte and index HEX out
    // of range.
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\n')
      out += '\n';
    else if (c == '\\')
      out += "\\\\";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\0')
      out += "\\0";
    else if (u < FIRST_PRINTABLE || u >= DELETE) {
      out += "\\x";
      out += HEX[u >> 4];
      out += HEX[u & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

std::size_t first_difference(std::string_view a, std::string_view b) {
  auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(ia - a.begin());
}

std::string show_block(std::string_view bytes, std::size_t focus) {
  if (bytes.empty()) return "    (empty)\n";
  std::string out;
  std::size_t begin = 0;
  std::size_t end = bytes.size();
  if (bytes.size() > MAX_SHOWN_BYTES) {
    // Without the clamp, a focus beyond the text would put begin past the end, and substr would
    // throw.
    focus = std::min(focus, bytes.size());
    begin = focus > CONTEXT_BYTES ? focus - CONTEXT_BYTES : 0;
    end = std::min(bytes.size(), focus + CONTEXT_BYTES);
    out += "    (bytes " + std::to_string(begin) + " to " + std::to_string(end) + " of " +
           std::to_string(bytes.size()) + ")\n";
  }
  std::string text = escape_bytes(bytes.substr(begin, end - begin));
  std::size_t pos = 0;
  while (true) {
    std::size_t nl = text.find('\n', pos);
    out += INDENT;
    // After a final line feed pos equals text.size(), which append accepts and adds nothing for,
    // giving the empty last line.
    out.append(text, pos, nl == std::string::npos ? std::string::npos : nl - pos);
    out += '\n';
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  if (end < bytes.size()) out += "    (" + std::to_string(bytes.size() - end) + " more bytes)\n";
  return out;
}

std::string describe_mismatch(std::string_view stream, std::string_view expected,
                              std::string_view actual) {
  std::size_t at = first_difference(expected, actual);
  std::string out = std::string(stream) + " differs at byte offset " + std::to_string(at) +
                    " (expected " + std::to_string(expected.size()) + " bytes, got " +
                    std::to_string(actual.size()) + ")\n";
  out += "  expected:\n" + show_block(expected, at);
  out += "  actual:\n" + show_block(actual, at);
  return out;
}

}  // namespace pilot::transcript
