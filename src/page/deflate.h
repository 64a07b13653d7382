// src/page/deflate.h: zlib's compression, at its best, for the pages and packages pilot-page
// writes (the browser's side compresses with CompressionStream and needs none of this).
#ifndef PILOT_PAGE_DEFLATE_H
#define PILOT_PAGE_DEFLATE_H

#include <string>
#include <string_view>

namespace pilot::page {

// zlib's format, as DecompressionStream("deflate") reads it. False when it cannot be made.
bool zlib_compress(std::string_view bytes, std::string& packed);

// Raw deflate, as a zip file holds it. False when it cannot be made.
bool deflate_raw(std::string_view bytes, std::string& packed);

// The CRC-32 of `bytes`, as a zip file holds it.
unsigned long zip_crc32(std::string_view bytes);

}  // namespace pilot::page

#endif  // PILOT_PAGE_DEFLATE_H
