// src/base/number.h: numbers of the language, signed 16 bits, read from and written as text.
#ifndef PILOT_BASE_NUMBER_H
#define PILOT_BASE_NUMBER_H

#include <cstddef>
#include <cstdint>

namespace pilot {

// Arithmetic is done in 32 bits and wrapped once: -32768 / -1 gives -32768, no trap.
inline int16_t wrap16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// The leading decimal digits of a token, reduced into 16 bits however many there are; 0
// without digits. (The library's from_chars stops at a number too large for its type.)
int16_t token_number(const char* text);

// The number of an answer typed for a "#" variable: an optional "-" and decimal digits only,
// reduced into 16 bits ("" and "-" give 0). False for any other text.
bool read_number_answer(const char* text, int16_t& value);

// Room for any 64-bit number in decimal, its sign and a terminator.
constexpr size_t DECIMAL_CHARS = 21;

// Writes the value in decimal ("-" for negative values, no blanks, no leading zeros) with a
// terminator into `out` (room for DECIMAL_CHARS); returns the number of characters.
size_t format_decimal(int64_t value, char* out);

}  // namespace pilot

#endif  // PILOT_BASE_NUMBER_H
