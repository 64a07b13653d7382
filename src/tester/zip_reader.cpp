// src/tester/zip_reader.cpp: the end of central directory found, the central directory read
// and held to the limits, then each entry taken from its local header and inflated.
#include "tester/zip_reader.h"

#include <cstdint>
#include <optional>

#include "sys/visible_text.h"
#include "tester/inflate.h"
#include "tester/size_text.h"

namespace pilot::tester {

namespace {

// The signatures are written as read_le yields them, low byte first: a local header begins with
// the bytes 'P', 'K', 3, 4, which read as 0x04034B50.
constexpr uint32_t LOCAL_HEADER = 0x04034B50;
constexpr uint32_t CENTRAL_HEADER = 0x02014B50;
constexpr uint32_t END_OF_DIRECTORY = 0x06054B50;
constexpr uint32_t ZIP64_END_OF_DIRECTORY = 0x06064B50;
constexpr uint32_t ZIP64_LOCATOR = 0x07064B50;
constexpr uint16_t ZIP64_EXTRA = 0x0001;
// These are the fixed parts only. A local header is followed by a name and an extra field, a
// central one by a comment as well, and their lengths stand inside the fixed part.
constexpr size_t LOCAL_HEADER_BYTES = 30;
constexpr size_t CENTRAL_HEADER_BYTES = 46;
constexpr size_t END_BYTES = 22;
constexpr size_t ZIP64_END_BYTES = 56;
constexpr size_t ZIP64_LOCATOR_BYTES = 20;
// The comment's length is a 16-bit field, so the end record begins at most 22 + 65535 = 65557
// bytes before the end of the zip.
constexpr size_t MAX_COMMENT_BYTES = 0xFFFF;
constexpr uint16_t ENCRYPTED = 0x0001;  // a bit of the flags
constexpr uint16_t STORED = 0;
constexpr uint16_t DEFLATED = 8;

// Little-endian numbers of the zip, read only where the caller has checked there is room.
uint64_t read_le(std::string_view bytes, size_t at, int count) {
  uint64_t value = 0;
  // Goes from the highest byte down: the bytes 34 12 (hex) give 0x12, then 0x1234. The cast to
  // unsigned char keeps a byte of 0x80 or more from being sign-extended over the bytes already
  // gathered.
  for (int i = count - 1; i >= 0; i--) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  }
  return value;
}
uint16_t u16(std::string_view b, size_t at) { return static_cast<uint16_t>(read_le(b, at, 2)); }
uint32_t u32(std::string_view b, size_t at) { return static_cast<uint32_t>(read_le(b, at, 4)); }
uint64_t u64(std::string_view b, size_t at) { return read_le(b, at, 8); }

// Tests `at` first so that the subtraction cannot wrap, and never adds the two: a 64-bit offset
// and count from the zip could overflow in a sum and seem to fit. Of 100 bytes, 20 at 90 are
// refused because 20 > 10.
bool fits(std::string_view bytes, uint64_t at, uint64_t count) {
  return at <= bytes.size() && count <= bytes.size() - at;
}

// What the central directory says of an entry.
struct directory_entry {
  std::string name;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint32_t crc = 0;
  uint64_t packed_size = 0;
  uint64_t size = 0;
  uint64_t local_offset = 0;
};

struct directory_end {
  uint64_t entries = 0;
  uint64_t offset = 0;  // of the central directory
  uint64_t size = 0;
};

// Finds the end of the central directory, and the zip64 one where the numbers overflow; "" or
// why the bytes are no zip.
std::string find_directory(std::string_view zip, directory_end& end) {
  const char* const no_end =
      "it has no end of central directory: it is no zip, or only a part of one";
  if (zip.size() < END_BYTES) return no_end;
  size_t lowest =
      zip.size() > END_BYTES + MAX_COMMENT_BYTES ? zip.size() - END_BYTES - MAX_COMMENT_BYTES : 0;
  std::optional<size_t> found;
  // Searches backwards, since the record is the last thing in a zip but for its comment. `at`
  // starts one too high because the condition lowers it before the body runs: the first position
  // tried is size - 22, the last is `lowest`.
  for (size_t at = zip.size() - END_BYTES + 1; at-- > lowest;) {
    // The signature alone could also turn up in data or in a comment, so the comment length at 20
    // must carry the record exactly to the last byte. Bytes added after the zip, or cut from its
    // end, make it unfound.
    if (u32(zip, at) == END_OF_DIRECTORY && at + END_BYTES + u16(zip, at + 20) == zip.size()) {
      found = at;
      break;
    }
  }
  if (!found) return no_end;
  size_t at = *found;
  if (u16(zip, at + 4) != 0 || u16(zip, at + 6) != 0)
    return "it is one part of a zip split in several";
  end.entries = u16(zip, at + 10);
  end.size = u32(zip, at + 12);
  end.offset = u32(zip, at + 16);
  // A field with all its bits set means that the number is in the zip64 record, and one such field
  // is enough to look there. If no locator follows the test below, the numbers stand as read, for
  // a zip may hold exactly 65535 entries.
  if (end.entries != 0xFFFF && end.size != 0xFFFFFFFF && end.offset != 0xFFFFFFFF) return "";
  // Zip64: a locator right before the end names the record with the full numbers.
  if (at < ZIP64_LOCATOR_BYTES || u32(zip, at - ZIP64_LOCATOR_BYTES) != ZIP64_LOCATOR) return "";
  uint64_t record = u64(zip, at - ZIP64_LOCATOR_BYTES + 8);
  // The offset must be shown to fit before the signature is read there, and before it is narrowed
  // to size_t.
  if (!fits(zip, record, ZIP64_END_BYTES) ||
      u32(zip, static_cast<size_t>(record)) != ZIP64_END_OF_DIRECTORY) {
    return "its zip64 end of central directory is not where its locator says";
  }
  size_t r = static_cast<size_t>(record);
  if (u32(zip, r + 16) != 0 || u32(zip, r + 20) != 0)
    return "it is one part of a zip split in several";
  // All three numbers are replaced, including any that did fit in the plain record.
  end.entries = u64(zip, r + 32);
  end.size = u64(zip, r + 40);
  end.offset = u64(zip, r + 48);
  return "";
}

// The sizes and offset a zip64 extra field gives for those the header marks as too large.
bool read_zip64_extra(std::string_view extra, directory_entry& e, bool size_big, bool packed_big,
                      bool offset_big) {
  size_t at = 0;
  // An extra field is a chain of blocks, each with a 2-byte id, a 2-byte length and its data.
  // Blocks with other ids are stepped over, and a tail of fewer than 4 bytes is ignored.
  while (at + 4 <= extra.size()) {
    uint16_t id = u16(extra, at);
    size_t length = u16(extra, at + 2);
    at += 4;
    if (length > extra.size() - at) return false;
    if (id == ZIP64_EXTRA) {
      size_t field = at;
      // The block holds only the numbers the header marks, packed without gaps, so an unmarked one
      // must not move `field`. With just the offset marked, the offset is the first 8 bytes, not
      // the third 8.
      auto take = [&](bool big, uint64_t& value) {
        if (!big) return true;
        if (field + 8 > at + length) return false;
        value = u64(extra, field);
        field += 8;
        return true;
      };
      // The order is the format's own: size, packed size, offset. && takes them from left to right
      // and stops at the first one the block has no room for.
      return take(size_big, e.size) && take(packed_big, e.packed_size) &&
             take(offset_big, e.local_offset);
    }
    at += length;
  }
  // Without a zip64 block the header's numbers must do, which holds only when none of them is
  // marked.
  return !size_big && !packed_big && !offset_big;
}

// Why an entry's name names no file of the class, or "".
std::string name_problem(std::string_view name) {
  if (name.empty()) return "it has no name";
  for (char c : name) {
    if (is_hidden_byte(static_cast<unsigned char>(c))) return "its name holds a control byte";
  }
  if (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':')) {
    return "its name begins at the root of a disk";
  }
  size_t start = 0;
  // Cuts the name at both kinds of slash and compares whole parts, so "a/../b" and "a\..\b" are
  // refused but "a..b" is not. After the last part `start` is size + 1, which ends the loop.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return "its name climbs out of the zip with '..'";
    start = end + 1;
  }
  return "";
}

// The entry's bytes, inflated when they are deflated; "" or why they cannot be had.
std::string read_entry(std::string_view zip, const directory_entry& e, std::string& bytes) {
  if (!fits(zip, e.local_offset, LOCAL_HEADER_BYTES) ||
      u32(zip, static_cast<size_t>(e.local_offset)) != LOCAL_HEADER) {
    return "its local header is not where the central directory says";
  }
  size_t local = static_cast<size_t>(e.local_offset);
  // The lengths come from the local header, as its extra field may differ in length from the
  // central directory's. The sum cannot overflow: the offset lies within the zip and two 16-bit
  // lengths add little.
  uint64_t data = e.local_offset + LOCAL_HEADER_BYTES + u16(zip, local + 26) + u16(zip, local + 28);
  if (!fits(zip, data, e.packed_size)) {
    return "it declares " + size_text(e.packed_size) + " of data, more than the zip holds there";
  }
  std::string_view packed =
      zip.substr(static_cast<size_t>(data), static_cast<size_t>(e.packed_size));
  if (e.method == STORED) {
    if (e.packed_size != e.size) return "it is stored, but declares two sizes";
    bytes.assign(packed);
  } else {
    // Reached for deflated entries only, because read_zip has refused other methods. The declared
    // size is the limit on the output, and read_zip has already held it to max_entry_bytes.
    switch (inflate_raw(packed, static_cast<size_t>(e.size), bytes)) {
      case inflate_result::done: break;
      case inflate_result::too_large:
        return "it inflates to more than the " + size_text(e.size) + " it declares";
      case inflate_result::damaged: return "its deflated data is damaged";
    }
    // The limit catches only output that is too long; output that ends early is caught here.
    if (bytes.size() != e.size) {
      return "it inflates to " + size_text(bytes.size()) + ", not the " + size_text(e.size) +
             " it declares";
    }
  }
  if (crc32_of(bytes) != e.crc) return "its CRC-32 does not match its bytes: the zip is damaged";
  return "";
}

}  // namespace

bool looks_like_zip(std::string_view bytes) {
  // The length is tested first because u32 checks no bounds itself.
  return bytes.size() >= 4 && (u32(bytes, 0) == LOCAL_HEADER || u32(bytes, 0) == END_OF_DIRECTORY);
}

// Works in two passes: the first walks the directory and collects what may be read, the second
// inflates it. A fault of the whole zip sets `failure` and returns with no entries, though
// problems found before it may be listed. A fault of one entry goes to `problems` and the reading
// goes on; those of the first pass come before those of the second, whatever the zip's order.
zip_reading read_zip(std::string_view zip, const zip_limits& limits,
                     const std::function<bool(std::string_view name)>& wanted) {
  zip_reading reading;
  directory_end end;
  reading.failure = find_directory(zip, end);
  if (!reading.failure.empty()) return reading;
  if (end.entries > limits.max_entries) {
    reading.failure = "it holds " + std::to_string(end.entries) + " entries, more than the " +
                      std::to_string(limits.max_entries) + " a reading of records takes";
    return reading;
  }
  if (!fits(zip, end.offset, end.size)) {
    reading.failure = "its central directory is not where its end says";
    return reading;
  }
  // The directory first, held to the limits before anything is inflated.
  std::string_view directory =
      zip.substr(static_cast<size_t>(end.offset), static_cast<size_t>(end.size));
  std::vector<directory_entry> taken;
  uint64_t total = 0;
  size_t at = 0;
  for (uint64_t i = 0; i < end.entries; i++) {
    if (!fits(directory, at, CENTRAL_HEADER_BYTES) || u32(directory, at) != CENTRAL_HEADER) {
      reading.failure = "its central directory ends after " + std::to_string(i) + " of the " +
                        std::to_string(end.entries) + " entries it declares";
      return reading;
    }
    size_t name_length = u16(directory, at + 28);
    size_t extra_length = u16(directory, at + 30);
    size_t comment_length = u16(directory, at + 32);
    // Checked before the name and extra field are cut out, so that substr gives them whole and the
    // next header starts inside the directory or right at its end.
    if (!fits(directory, at + CENTRAL_HEADER_BYTES, name_length + extra_length + comment_length)) {
      reading.failure =
          "its central directory ends inside the header of entry " + std::to_string(i + 1);
      return reading;
    }
    directory_entry e;
    e.flags = u16(directory, at + 8);
    e.method = u16(directory, at + 10);
    e.crc = u32(directory, at + 16);
    e.packed_size = u32(directory, at + 20);
    e.size = u32(directory, at + 24);
    e.local_offset = u32(directory, at + 42);
    e.name = std::string(directory.substr(at + CENTRAL_HEADER_BYTES, name_length));
    std::string_view extra =
        directory.substr(at + CENTRAL_HEADER_BYTES + name_length, extra_length);
    // Moves past this header before any `continue` below, so that an entry skipped or refused
    // still leads to the next one.
    at += CENTRAL_HEADER_BYTES + name_length + extra_length + comment_length;
    bool is_folder = !e.name.empty() && (e.name.back() == '/' || e.name.back() == '\\');
    // An entry passed over here is not checked, gives no problem and adds nothing to the total,
    // but it has counted towards max_entries. `wanted` therefore sees the name before name_problem
    // does.
    if (is_folder || (wanted && !wanted(e.name))) continue;
    std::string shown = "entry '" + visible(e.name) + "': ";
    // Must come before the limits below, so that they judge the real 64-bit size and not the
    // marker in the 32-bit field.
    if (!read_zip64_extra(extra, e, e.size == 0xFFFFFFFF, e.packed_size == 0xFFFFFFFF,
                          e.local_offset == 0xFFFFFFFF)) {
      reading.problems.push_back(shown + "its zip64 sizes are missing");
      continue;
    }
    // The first problem found is the one reported: name, encryption, method, then size.
    std::string problem = name_problem(e.name);
    if (problem.empty() && (e.flags & ENCRYPTED) != 0) problem = "it is encrypted";
    if (problem.empty() && e.method != STORED && e.method != DEFLATED) {
      problem =
          "it is compressed by a method other than deflate (" + std::to_string(e.method) + ")";
    }
    if (problem.empty() && e.size > limits.max_entry_bytes) {
      problem = "it declares " + size_text(e.size) + ", more than the " +
                size_text(limits.max_entry_bytes) + " a record may hold";
    }
    if (!problem.empty()) {
      reading.problems.push_back(shown + problem);
      continue;
    }
    // Only entries that passed every check above count. A total exactly at the limit is still
    // taken.
    total += e.size;
    if (total > limits.max_total_bytes) {
      reading.failure = "its entries declare more than the " + size_text(limits.max_total_bytes) +
                        " of records a reading takes (a zip bomb?)";
      return reading;
    }
    taken.push_back(std::move(e));
  }
  // Inflating waits until the whole directory has been accepted, so a late entry that breaks the
  // total costs no inflating of the earlier ones.
  for (const directory_entry& e : taken) {
    zip_entry entry;
    // Bytes may have been written before a problem shows; `entry` belongs to this round of the
    // loop, so they are dropped with it.
    std::string problem = read_entry(zip, e, entry.bytes);
    if (!problem.empty()) {
      reading.problems.push_back("entry '" + visible(e.name) + "': " + problem);
      continue;
    }
    entry.name = e.name;
    reading.entries.push_back(std::move(entry));
  }
  return reading;
}

}  // namespace pilot::tester
