// src/page/deflate.cpp: zlib's compression, in its two wrappings.
#include "page/deflate.h"

#include <zlib.h>

#include <vector>

namespace pilot::page {

namespace {

// Deflates `bytes` with zlib's window bits `window_bits` (negative: raw deflate).
bool deflate_with(std::string_view bytes, int window_bits, std::string& packed) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, window_bits, 9, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    return false;
  }
  // deflateBound needs the initialised stream, since its answer depends on the settings. A buffer
  // of that size lets one deflate call with Z_FINISH take all the input, so no loop is needed.
  std::vector<Bytef> out(deflateBound(&z, static_cast<uLong>(bytes.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int result = deflate(&z, Z_FINISH);
  // total_out is read before deflateEnd releases the stream. `packed` is filled even when the
  // result is false, so callers must check the result first.
  packed.assign(reinterpret_cast<const char*>(out.data()), z.total_out);
  deflateEnd(&z);
  return result == Z_STREAM_END;
}

}  // namespace

bool zlib_compress(std::string_view bytes, std::string& packed) {
  // Positive window bits add zlib's header and checksum around the deflated data.
  return deflate_with(bytes, MAX_WBITS, packed);
}

bool deflate_raw(std::string_view bytes, std::string& packed) {
  return deflate_with(bytes, -MAX_WBITS, packed);
}

unsigned long zip_crc32(std::string_view bytes) {
  return crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
}

}  // namespace pilot::page
