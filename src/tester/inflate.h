// src/tester/inflate.h: deflated data (RFC 1951, as a zip holds it) inflated, never past a
// limit, and the CRC-32 a zip checks it by.
//
// The library carries its own inflate so that the records of a class read from a zip the same
// way in pilot-test and in the browser module, which cannot link zlib here, and so that the
// limit is kept while inflating: a zip bomb stops at the first byte past it.
#ifndef PILOT_TESTER_INFLATE_H
#define PILOT_TESTER_INFLATE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pilot::tester {

enum class inflate_result {
  done,       // the last block ended
  too_large,  // the data inflates to more than the limit
  damaged,    // no deflated data: a bad block, code or distance, or data that ends too soon
};

// Inflates the raw deflated `data` into `out` (replacing what it held), at most `max_bytes`.
inflate_result inflate_raw(std::string_view data, size_t max_bytes, std::string& out);

// The CRC-32 of `bytes` (the polynomial of zip and PNG).
uint32_t crc32_of(std::string_view bytes);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_INFLATE_H
