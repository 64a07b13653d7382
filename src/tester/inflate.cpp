// src/tester/inflate.cpp: the three kinds of deflated block (stored, fixed codes, codes of
// its own), decoded a bit at a time by canonical Huffman codes.
#include "tester/inflate.h"

#include <algorithm>
#include <array>

namespace pilot::tester {

namespace {

constexpr int MAX_CODE_BITS = 15;
constexpr int LITERAL_CODES = 288;  // 286 in use; the fixed code has 288
constexpr int DISTANCE_CODES = 30;
constexpr int LENGTH_CODES = 29;  // 257 to 285
constexpr int CODE_LENGTH_CODES = 19;
constexpr int END_OF_BLOCK = 256;
constexpr int MAX_LITERAL_LENGTHS = 286;  // the most a block of its own codes may give

constexpr uint16_t LENGTH_BASE[LENGTH_CODES] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t LENGTH_EXTRA[LENGTH_CODES] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t DISTANCE_BASE[DISTANCE_CODES] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t DISTANCE_EXTRA[DISTANCE_CODES] = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                    4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                    9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a block gives the lengths of the code of code lengths.
constexpr uint8_t CODE_LENGTH_ORDER[CODE_LENGTH_CODES] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                          11, 4,  12, 3, 13, 2, 14, 1, 15};

// The bits of the data, the first of each byte its lowest. Past the end it gives zeros and
// notes the overrun, which the caller checks before it trusts what it read.
struct bit_reader {
  const unsigned char* data;
  size_t size;
  size_t pos = 0;
  uint32_t buffer = 0;  // bits taken from bytes, not yet used: never more than 7 between reads
  int count = 0;
  bool overrun = false;

  uint32_t bits(int n) {  // n <= 16
    while (count < n) {
      if (pos == size) {
        overrun = true;
        return 0;
      }
      buffer |= static_cast<uint32_t>(data[pos++]) << count;
      count += 8;
    }
    uint32_t value = buffer & ((1u << n) - 1);
    buffer >>= n;
    count -= n;
    return value;
  }
  // Passes over the rest of the byte: the bits held are all from the last byte taken.
  void to_byte() {
    buffer = 0;
    count = 0;
  }
};

// A canonical Huffman code: how many codes of each length, and the symbols in code order.
struct huffman {
  std::array<uint16_t, MAX_CODE_BITS + 1> counts{};
  std::array<uint16_t, LITERAL_CODES> symbols{};
};

// Builds the code of `n` symbols from their lengths (0: not used). False when the lengths give
// more codes than there are (over-subscribed); a code with codes left over is taken, and a
// code that is not there is found damaged when it is met.
bool build_code(huffman& code, const uint8_t* lengths, int n) {
  code.counts.fill(0);
  for (int i = 0; i < n; i++) code.counts[lengths[i]]++;
  int left = 1;
  for (int length = 1; length <= MAX_CODE_BITS; length++) {
    left = (left << 1) - code.counts[length];
    if (left < 0) return false;
  }
  std::array<uint16_t, MAX_CODE_BITS + 2> offsets{};
  for (int length = 1; length <= MAX_CODE_BITS; length++) {
    offsets[length + 1] = static_cast<uint16_t>(offsets[length] + code.counts[length]);
  }
  for (int symbol = 0; symbol < n; symbol++) {
    if (lengths[symbol] != 0)
      code.symbols[offsets[lengths[symbol]]++] = static_cast<uint16_t>(symbol);
  }
  return true;
}

// The next symbol of `code`, or -1 when the bits are no code of it or the data ended.
int decode(bit_reader& in, const huffman& code) {
  int bits = 0;   // the bits read so far, the first the highest
  int first = 0;  // the first code of the length
  int index = 0;  // the first symbol of the length
  for (int length = 1; length <= MAX_CODE_BITS; length++) {
    bits |= static_cast<int>(in.bits(1));
    if (in.overrun) return -1;
    int count = code.counts[length];
    if (bits - first < count) return code.symbols[index + bits - first];
    index += count;
    first = (first + count) << 1;
    bits <<= 1;
  }
  return -1;
}

// Inflates the symbols of one block up to its end.
inflate_result inflate_codes(bit_reader& in, const huffman& literals, const huffman& distances,
                             size_t max_bytes, std::string& out) {
  for (;;) {
    int symbol = decode(in, literals);
    if (symbol < 0) return inflate_result::damaged;
    if (symbol < END_OF_BLOCK) {
      if (out.size() == max_bytes) return inflate_result::too_large;
      out.push_back(static_cast<char>(symbol));
      continue;
    }
    if (symbol == END_OF_BLOCK) return inflate_result::done;
    symbol -= END_OF_BLOCK + 1;
    if (symbol >= LENGTH_CODES) return inflate_result::damaged;
    size_t length = LENGTH_BASE[symbol] + in.bits(LENGTH_EXTRA[symbol]);
    int distance_symbol = decode(in, distances);
    if (distance_symbol < 0 || distance_symbol >= DISTANCE_CODES) return inflate_result::damaged;
    size_t distance = DISTANCE_BASE[distance_symbol] + in.bits(DISTANCE_EXTRA[distance_symbol]);
    if (in.overrun || distance > out.size()) return inflate_result::damaged;
    if (length > max_bytes - out.size()) return inflate_result::too_large;
    size_t from = out.size() - distance;
    for (size_t i = 0; i < length; i++) out.push_back(out[from + i]);  // may overlap itself
  }
}

inflate_result inflate_stored(bit_reader& in, size_t max_bytes, std::string& out) {
  in.to_byte();
  if (in.size - in.pos < 4) return inflate_result::damaged;
  const unsigned char* p = in.data + in.pos;
  size_t length = p[0] | (static_cast<size_t>(p[1]) << 8);
  size_t check = p[2] | (static_cast<size_t>(p[3]) << 8);
  if (length != (~check & 0xFFFF)) return inflate_result::damaged;
  in.pos += 4;
  if (in.size - in.pos < length) return inflate_result::damaged;
  if (length > max_bytes - out.size()) return inflate_result::too_large;
  out.append(reinterpret_cast<const char*>(in.data + in.pos), length);
  in.pos += length;
  return inflate_result::done;
}

inflate_result inflate_fixed(bit_reader& in, size_t max_bytes, std::string& out) {
  static const auto codes = [] {
    std::array<uint8_t, LITERAL_CODES + DISTANCE_CODES + 2> lengths{};
    for (int i = 0; i < LITERAL_CODES; i++)
      lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    for (int i = 0; i < DISTANCE_CODES + 2; i++) lengths[LITERAL_CODES + i] = 5;
    std::array<huffman, 2> built;
    build_code(built[0], lengths.data(), LITERAL_CODES);
    build_code(built[1], lengths.data() + LITERAL_CODES, DISTANCE_CODES + 2);
    return built;
  }();
  return inflate_codes(in, codes[0], codes[1], max_bytes, out);
}

inflate_result inflate_dynamic(bit_reader& in, size_t max_bytes, std::string& out) {
  int literal_count = static_cast<int>(in.bits(5)) + 257;
  int distance_count = static_cast<int>(in.bits(5)) + 1;
  int code_length_count = static_cast<int>(in.bits(4)) + 4;
  if (literal_count > MAX_LITERAL_LENGTHS || distance_count > DISTANCE_CODES) {
    return inflate_result::damaged;
  }
  std::array<uint8_t, CODE_LENGTH_CODES> code_lengths{};
  for (int i = 0; i < code_length_count; i++) {
    code_lengths[CODE_LENGTH_ORDER[i]] = static_cast<uint8_t>(in.bits(3));
  }
  huffman length_code;
  if (in.overrun || !build_code(length_code, code_lengths.data(), CODE_LENGTH_CODES)) {
    return inflate_result::damaged;
  }
  std::array<uint8_t, MAX_LITERAL_LENGTHS + DISTANCE_CODES> lengths{};
  int total = literal_count + distance_count;
  int index = 0;
  while (index < total) {
    int symbol = decode(in, length_code);
    if (symbol < 0) return inflate_result::damaged;
    if (symbol < 16) {
      lengths[index++] = static_cast<uint8_t>(symbol);
      continue;
    }
    uint8_t value = 0;
    int repeat = 0;
    if (symbol == 16) {
      if (index == 0) return inflate_result::damaged;  // nothing to repeat
      value = lengths[index - 1];
      repeat = 3 + static_cast<int>(in.bits(2));
    } else if (symbol == 17) {
      repeat = 3 + static_cast<int>(in.bits(3));
    } else {
      repeat = 11 + static_cast<int>(in.bits(7));
    }
    if (in.overrun || repeat > total - index) return inflate_result::damaged;
    std::fill_n(lengths.begin() + index, repeat, value);
    index += repeat;
  }
  if (lengths[END_OF_BLOCK] == 0) return inflate_result::damaged;  // a block that cannot end
  huffman literals;
  huffman distances;
  if (!build_code(literals, lengths.data(), literal_count) ||
      !build_code(distances, lengths.data() + literal_count, distance_count)) {
    return inflate_result::damaged;
  }
  return inflate_codes(in, literals, distances, max_bytes, out);
}

constexpr std::array<uint32_t, 256> CRC_TABLE = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; n++) {
    uint32_t c = n;
    for (int k = 0; k < 8; k++) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

}  // namespace

inflate_result inflate_raw(std::string_view data, size_t max_bytes, std::string& out) {
  out.clear();
  bit_reader in{reinterpret_cast<const unsigned char*>(data.data()), data.size()};
  bool last = false;
  while (!last) {
    last = in.bits(1) == 1;
    uint32_t type = in.bits(2);
    if (in.overrun) return inflate_result::damaged;
    inflate_result result = inflate_result::damaged;
    switch (type) {
      case 0: result = inflate_stored(in, max_bytes, out); break;
      case 1: result = inflate_fixed(in, max_bytes, out); break;
      case 2: result = inflate_dynamic(in, max_bytes, out); break;
      default: break;  // no such block
    }
    if (result != inflate_result::done) return result;
  }
  return inflate_result::done;
}

uint32_t crc32_of(std::string_view bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (char b : bytes) c = CRC_TABLE[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

}  // namespace pilot::tester
