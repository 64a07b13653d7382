// src/lang/interpolate.cpp: text interpolation.
#include "lang/interpolate.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/char_class.h"
#include "base/limits.h"
#include "state/report.h"
#include "sys/byte_vectors.h"

namespace pilot {

namespace {

bool ends_text(char c) { return c == '\0' || c == '\n' || c == '\r'; }

// Where plain text stops: at a sigil or at the end of the text; one look-up a byte.
struct plain_stops {
  bool stops[256] = {};
  plain_stops() {
    for (int c = 0; c < 256; c++) {
      stops[c] = ends_text(static_cast<char>(c)) || is_sigil(static_cast<unsigned char>(c));
    }
  }
};
const plain_stops PLAIN_STOPS;

bool stops_plain(unsigned char c) { return PLAIN_STOPS.stops[c]; }

// The bytes of a name inside a text (is_name_char), one look-up a byte.
struct name_chars {
  bool in_name[256] = {};
  name_chars() {
    for (int c = 0; c < 256; c++) in_name[c] = is_name_char(static_cast<unsigned char>(c));
  }
};
const name_chars NAME_CHARS;

constexpr uint64_t ONES = 0x0101010101010101ULL;
constexpr uint64_t HIGHS = 0x8080808080808080ULL;
constexpr bool WORDS_LITTLE_ENDIAN = std::endian::native == std::endian::little;

// Marks the high bit of each byte of `w` that is a sigil, and of the lowest byte below 0x0E
// (a possible end of the text). Places above that lowest one may be marked though they are
// neither (a borrow only ever marks places above a true one), so a mark is looked at before
// it is believed. Sigils are the bytes between '"' and '%', found without borrows: the high
// bits are taken off first.
uint64_t stop_marks(uint64_t w) {
  constexpr uint64_t LOWS = ONES * 0x7F;
  uint64_t low_bits = w & LOWS;
  uint64_t sigils = (ONES * (0x7F + '%') - low_bits) & (low_bits + ONES * (0x7F - '"'));
  return ((w - ONES * 0x0E) | sigils) & ~w & HIGHS;
}

// Copies plain text from `p` to `o`, up to a sigil or the end of the text (its terminator at
// `end`, or a line feed or carriage return before it), eight bytes at a time, and returns
// where it stopped; `o` is moved on as far. The last few bytes are read as the word that ends
// with the text, moved down, when the text is that long: the places above them read as
// zeros, which stop. Writes up to eight bytes beyond what it copies.
inline const char* copy_plain(const char* p, char*& o, const char* text, const char* end) {
  if constexpr (WORDS_LITTLE_ENDIAN) {
    const bool whole_words = end - text >= 8;
    for (;;) {
      uint64_t w;
      size_t left = static_cast<size_t>(end - p);
      if (left >= 8) {
        std::memcpy(&w, p, 8);
      } else if (left > 0 && whole_words) {
        std::memcpy(&w, end - 8, 8);
        w >>= 8 * (8 - left);
      } else {
        break;
      }
      std::memcpy(o, &w, 8);
      uint64_t marks = stop_marks(w);
      size_t at = marks == 0 ? 8 : static_cast<size_t>(std::countr_zero(marks)) / 8;
      p += at;
      o += at;
      if (marks == 0) continue;
      if (stops_plain(static_cast<unsigned char>(*p))) return p;  // the terminator at `end` too
      *o++ = *p++;  // a tab or another byte below 0x0E
    }
  }
  while (!stops_plain(static_cast<unsigned char>(*p))) *o++ = *p++;
  return p;
}

// Writes the expansion of a text and a line feed into `out` (room for `room` bytes) and
// returns its length; 0 when it does not fit, SIZE_MAX after reporting an undefined reference.
// Plain text is copied eight bytes at a time, and so are the variables' texts: their arrays
// hold MAX_TEXT_CHARS + 1 bytes, read in words up to their terminator, never beyond.
size_t expand_into(run_state& run, const char* text, const char* const end, char* out,
                   size_t room) {
  static_assert((MAX_TEXT_CHARS + 1) % 8 == 0, "a variable's text is whole words");
  // Room for a word written behind each piece: the plain text of a line, or a whole text.
  constexpr size_t PIECE_ROOM = MAX_TEXT_CHARS + 1 + 8;
  const char* p = text;
  char* o = out;
  char* const limit = out + room;
  for (;;) {
    // Plain text, up to a sigil or the end of the text.
    if (static_cast<size_t>(limit - o) < static_cast<size_t>(end - p) + 8) return 0;
    p = copy_plain(p, o, text, end);
    if (ends_text(*p)) break;
    const char* name = p++;
    while (NAME_CHARS.in_name[static_cast<unsigned char>(*p)]) p++;
    std::string_view reference(name, static_cast<size_t>(p - name));
    // A run longer than any name can be names no variable.
    const symbol* v = reference.size() > MAX_NAME_CHARS ? nullptr : run.symbols.find(reference);
    if (v == nullptr) {
      report_error(run, ERR_UNDEFINED_VARIABLE, std::string(reference).c_str());
      return SIZE_MAX;
    }
    if (static_cast<size_t>(limit - o) < PIECE_ROOM) return 0;
    const char* from = v->text();
    if constexpr (WORDS_LITTLE_ENDIAN) {
      for (;;) {
        uint64_t w;
        std::memcpy(&w, from, 8);
        std::memcpy(o, &w, 8);
        uint64_t zeros = (w - ONES) & ~w & HIGHS;
        if (zeros != 0) {
          o += static_cast<size_t>(std::countr_zero(zeros)) / 8;
          break;
        }
        from += 8;
        o += 8;
      }
    } else {
      size_t length = std::strlen(from);
      std::memcpy(o, from, length);
      o += length;
    }
    if (p == end) break;  // the reference ends the text
  }
  *o++ = '\n';  // the plain text's room had a word to spare
  return static_cast<size_t>(o - out);
}

// Where plain text may stop among sixteen bytes: a sigil, or a byte below 0x0E (a terminator,
// a line feed or a carriage return; a tab and the rest are looked at again).
inline unsigned plain_stops_in(bytes16 v) {
  return hit_mask((v <= 0x0D) | (static_cast<bytes16>(v - '#') <= 1));
}

// The expansion and its line feed written at `o` without a look at the room, for a text whose
// expansion surely fits (each piece may write sixteen bytes beyond itself); null on a
// reference to no variable, for the careful expansion to report. Sixteen bytes a step: plain
// text while sixteen are left, its last bytes as the sixteen that end the text when as many
// were copied just before them, and the variables' texts.
char* expand_quickly(symbol_table& symbols, const char* text, const char* end, char* o) {
  const char* p = text;
  const char* plain_from = text;  // where the plain text being copied began
  for (;;) {
    size_t left = static_cast<size_t>(end - p);
    if (left > 16 && left <= 32) {
      // The usual line: the sixteen bytes it begins with and the sixteen it ends with, the
      // second written over what the first wrote, and looked at behind it only.
      bytes16 head = load16(p);
      bytes16 tail = load16(end - 16);
      store16(o, head);
      store16(o + left - 16, tail);
      unsigned stops = plain_stops_in(head);
      size_t at = 0;
      if (stops != 0) {
        at = first_marked(stops);
      } else {
        size_t seen = 32 - left;  // bytes of the tail the head looked at
        stops = plain_stops_in(tail) & (0xFFFFu << seen);
        at = stops != 0 ? left - 16 + first_marked(stops) : left;
      }
      p += at;
      o += at;
      left = 0;  // nothing more to step over
    }
    while (left >= 16) {
      bytes16 v = load16(p);
      store16(o, v);
      unsigned stops = plain_stops_in(v);
      if (stops == 0) {
        p += 16;
        o += 16;
        left -= 16;
        continue;
      }
      size_t at = first_marked(stops);
      p += at;
      o += at;
      left = 0;
      break;
    }
    if (left > 0 && p - plain_from >= 16) {
      // The sixteen bytes that end the text, written over the copy of those before `p`.
      size_t seen = 16 - left;
      bytes16 v = load16(end - 16);
      store16(o - seen, v);
      unsigned stops = plain_stops_in(v) & (0xFFFFu << seen);
      size_t at = stops != 0 ? first_marked(stops) : 16;
      p += at - seen;
      o += at - seen;
    }
    // No step was taken, or one stopped at a byte that does not stop plain text (a tab).
    if (!stops_plain(static_cast<unsigned char>(*p))) p = copy_plain(p, o, text, end);
    if (ends_text(*p)) break;
    const char* name = p++;
    while (NAME_CHARS.in_name[static_cast<unsigned char>(*p)]) p++;
    size_t length = static_cast<size_t>(p - name);
    // A run longer than any name can be names no variable.
    const symbol* v = length > MAX_NAME_CHARS ? nullptr : symbols.find({name, length});
    if (v == nullptr) return nullptr;
    // The text's array holds MAX_TEXT_CHARS + 1 bytes, whole steps of sixteen.
    static_assert((MAX_TEXT_CHARS + 1) % 16 == 0, "a variable's text is whole steps");
    for (const char* from = v->text();; from += 16, o += 16) {
      bytes16 t = load16(from);
      store16(o, t);
      unsigned ends = hit_mask(t == 0);
      if (ends != 0) {
        o += first_marked(ends);
        break;
      }
    }
    if (p == end) break;  // the reference ends the text
    plain_from = p;
  }
  *o++ = '\n';
  return o;
}

bool print_through_string(run_state& run, const char* text) {
  std::string& expanded = run.expansion;
  if (!interpolate(run, text, expanded)) return false;
  expanded += '\n';
  run.out.bytes(expanded.data(), expanded.size());
  return true;
}

}  // namespace

bool interpolate(run_state& run, const char* text, std::string& expanded) {
  expanded.clear();
  const char* p = text;
  while (!ends_text(*p)) {
    if (!is_sigil(static_cast<unsigned char>(*p))) {
      const char* plain = p;
      while (!stops_plain(static_cast<unsigned char>(*p))) p++;
      expanded.append(plain, static_cast<size_t>(p - plain));
      continue;
    }
    const char* name = p++;
    while (is_name_char(static_cast<unsigned char>(*p))) p++;
    std::string_view reference(name, static_cast<size_t>(p - name));
    // A run longer than any name can be names no variable.
    const symbol* v = reference.size() > MAX_NAME_CHARS ? nullptr : run.symbols.find(reference);
    if (v == nullptr)
      return report_error(run, ERR_UNDEFINED_VARIABLE, std::string(reference).c_str());
    expanded += v->text();
  }
  return true;
}

bool print_expanded_line(run_state& run, const char* text) {
  return print_expanded_line(run, text, text + std::strlen(text));
}

bool print_expanded_line(run_state& run, const char* text, const char* end) {
  // Written into the output's free room, and made a print only once it is whole.
  size_t room;
  char* out = run.out.free_room(room);
  // Each reference takes two bytes of the text at least and gives MAX_TEXT_CHARS at most, and
  // sixteen bytes may be written behind each piece: with that much room, no piece needs a look.
  constexpr size_t MOST_PER_BYTE = (MAX_TEXT_CHARS + 16 + 1) / 2 + 1;
  if (room >= static_cast<size_t>(end - text) * MOST_PER_BYTE + 32) {
    if (char* printed_to = expand_quickly(run.symbols, text, end, out)) {
      run.out.printed(static_cast<size_t>(printed_to - out), true);
      return true;
    }
  }
  size_t length = expand_into(run, text, end, out, room);
  if (length == SIZE_MAX) return false;
  if (length == 0) return print_through_string(run, text);  // it does not fit there
  run.out.printed(length, true);
  return true;
}

}  // namespace pilot
