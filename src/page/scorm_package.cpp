// src/page/scorm_package.cpp: the manifest, and the zip file written as the zip format
// says: each file deflated behind its local header, then the central directory and its end.
#include "page/scorm_package.h"

#include <cstdint>
#include <vector>

#include "learner/learner_page.h"
#include "page/deflate.h"

namespace pilot::page {

namespace {

// Version 2.0 of the format: deflated files, no zip64 (a package is far below 4 GiB).
constexpr uint16_t ZIP_VERSION = 20;
constexpr uint16_t METHOD_DEFLATE = 8;
// Bit 11 of the flags tells readers that the entry names are UTF-8.
constexpr uint16_t FLAG_UTF8_NAMES = 1 << 11;
// The largest value the 32-bit size and offset fields can hold.
constexpr size_t MAX_ZIP_BYTES = 0xFFFFFFFFu;

// Zip numbers are little-endian whatever the machine: 0x1234 is written as 34 12. Bits above the
// low 16 are dropped.
void put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>((value >> 8) & 0xff);
}
void put32(std::string& out, uint32_t value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

// What the central directory must repeat about a file already written; `offset` is where its local
// header starts in the zip.
struct zip_entry {
  std::string name;
  uint32_t crc = 0;
  uint32_t packed_size = 0;
  uint32_t size = 0;
  uint32_t offset = 0;
};

// The fields a local file header and a central directory header share, from the flags to the
// name's length.
void put_shared_fields(std::string& zip, const zip_entry& e, uint32_t dos_time, uint32_t dos_date) {
  put16(zip, FLAG_UTF8_NAMES);
  put16(zip, METHOD_DEFLATE);
  put16(zip, dos_time);
  put16(zip, dos_date);
  // The checksum and both sizes come before the data, so the file must be compressed before its
  // header is written.
  put32(zip, e.crc);
  put32(zip, e.packed_size);
  put32(zip, e.size);
  put16(zip, static_cast<uint32_t>(e.name.size()));
}

}  // namespace

// Keeps ASCII letters and digits and turns each run of other bytes into one hyphen, with none at
// either end: "My Quiz (2)" gives "My-Quiz-2". The result needs no escaping in the manifest. A
// stem with nothing to keep gives "lesson".
std::string package_id(std::string_view stem) {
  std::string id;
  for (char c : stem) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      id += c;
    } else if (!id.empty() && id.back() != '-') {
      id += '-';
    }
  }
  while (!id.empty() && id.back() == '-') id.pop_back();
  return id.empty() ? "lesson" : id;
}

// The score as a percentage with at most two decimals and no trailing zeros. `out_of` must be
// above zero, as it is the divisor; scores outside 0 to `out_of` are clamped first.
std::string platform_percent(int score, int out_of) {
  long long s = score < 0 ? 0 : score > out_of ? out_of : score;
  // For 2 out of 3 this is (40000 + 3) / 6 = 6667, that is 66.67. The long long matters: 20000
  // times a large score would overflow an int.
  long long hundredths = (20000 * s + out_of) / (2LL * out_of);  // rounded half up
  std::string text = std::to_string(hundredths / 100);
  if (long long rest = hundredths % 100; rest != 0) {
    text += '.';
    // The tens digit is written even when it is 0, so 5 hundredths give "0.05"; the last digit is
    // left out when it is 0, so 1250 gives "12.5".
    text += static_cast<char>('0' + rest / 10);
    if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
  }
  return text;
}

std::string scorm_manifest(std::string_view title, std::string_view page_name,
                           std::string_view id_part, std::string_view mastery_score) {
  std::string id(id_part);
  // The title is cut before it is escaped, so the cut cannot fall inside a reference such as
  // &amp;.
  std::string shown = learner::markup_text(learner::first_chars(title, MAX_MANIFEST_TITLE_CHARS));
  // With no mastery score the whole element is left out, not written empty.
  std::string mastery =
      mastery_score.empty()
          ? std::string()
          : "        <adlcp:masteryscore>" + std::string(mastery_score) + "</adlcp:masteryscore>\n";
  std::string href = learner::markup_text(page_name);
  // The identifiers must agree with each other: `default` names the organization, and the item's
  // identifierref names the resource that holds the page. All are built from the same `id`, so
  // change them together.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<manifest identifier=\"pilot-" +
         id +
         "\" version=\"1.0\"\n"
         "    xmlns=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\"\n"
         "    xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\"\n"
         "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
         "    xsi:schemaLocation=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2 "
         "imscp_rootv1p1p2.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd\">\n"
         "  <metadata>\n"
         "    <schema>ADL SCORM</schema>\n"
         "    <schemaversion>1.2</schemaversion>\n"
         "  </metadata>\n"
         "  <organizations default=\"pilot-" +
         id +
         "-organization\">\n"
         "    <organization identifier=\"pilot-" +
         id +
         "-organization\">\n"
         "      <title>" +
         shown +
         "</title>\n"
         "      <item identifier=\"pilot-" +
         id + "-item\" identifierref=\"pilot-" + id +
         "-page\">\n"
         "        <title>" +
         shown + "</title>\n" + mastery +
         "      </item>\n"
         "    </organization>\n"
         "  </organizations>\n"
         "  <resources>\n"
         "    <resource identifier=\"pilot-" +
         id +
         "-page\" type=\"webcontent\" "
         "adlcp:scormtype=\"sco\" href=\"" +
         href +
         "\">\n"
         "      <file href=\"" +
         href +
         "\"/>\n"
         "    </resource>\n"
         "  </resources>\n"
         "</manifest>\n";
}

// Builds the whole zip in memory: each file is compressed and appended behind its header while its
// entry is recorded, then the directory is written from those entries. On failure it returns ""
// with `problem` set, never part of a zip.
std::string scorm_package(std::string_view manifest, std::string_view page_name,
                          std::string_view page, std::time_t when, std::string& problem) {
  std::tm local{};
  localtime_r(&when, &local);
  // MS-DOS time and date, as zip files keep them; the format starts in 1980.
  uint32_t dos_time =
      static_cast<uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  // The year since 1980 goes in from bit 9, the month from bit 5 and the day below. tm_year counts
  // from 1900, so 126 gives 46; tm_mon counts from 0, hence the + 1. Earlier years are stored as
  // 1980.
  uint32_t dos_date = static_cast<uint32_t>((local.tm_year >= 80 ? (local.tm_year - 80) << 9 : 0) |
                                            ((local.tm_mon + 1) << 5) | local.tm_mday);
  std::string zip;
  std::vector<zip_entry> entries;
  // The manifest goes first, and the tests read it as the first entry.
  const std::pair<std::string_view, std::string_view> files[] = {{"imsmanifest.xml", manifest},
                                                                 {page_name, page}};
  for (const auto& [name, bytes] : files) {
    std::string packed;
    if (bytes.size() > MAX_ZIP_BYTES || !deflate_raw(bytes, packed)) {
      problem = "the package could not be compressed";
      return "";
    }
    zip_entry e;
    e.name = std::string(name);
    e.crc = static_cast<uint32_t>(zip_crc32(bytes));
    e.packed_size = static_cast<uint32_t>(packed.size());
    e.size = static_cast<uint32_t>(bytes.size());
    // Taken before the header is appended, so it points at the header itself: 0 for the manifest.
    e.offset = static_cast<uint32_t>(zip.size());
    put32(zip, 0x04034b50);  // a local file header
    put16(zip, ZIP_VERSION);
    put_shared_fields(zip, e, dos_time, dos_date);
    put16(zip, 0);  // no extra field
    zip += e.name;
    zip += packed;
    entries.push_back(std::move(e));
  }
  // The directory starts where the last file's data ends; the end record needs this position and
  // the directory's size for readers to find it.
  uint32_t directory_at = static_cast<uint32_t>(zip.size());
  for (const zip_entry& e : entries) {
    put32(zip, 0x02014b50);   // a central directory header
    put16(zip, ZIP_VERSION);  // made by
    put16(zip, ZIP_VERSION);  // needed
    put_shared_fields(zip, e, dos_time, dos_date);
    put16(zip, 0);  // extra field
    put16(zip, 0);  // comment
    put16(zip, 0);  // disk
    put16(zip, 0);  // internal attributes
    put32(zip, 0);  // external attributes
    put32(zip, e.offset);
    zip += e.name;
  }
  uint32_t directory_size = static_cast<uint32_t>(zip.size()) - directory_at;
  put32(zip, 0x06054b50);  // the end of the central directory
  // Two disk numbers, both 0 because the zip is a single file.
  put16(zip, 0);
  put16(zip, 0);
  // The entry count is written twice: for this disk and for the whole archive.
  put16(zip, static_cast<uint32_t>(entries.size()));
  put16(zip, static_cast<uint32_t>(entries.size()));
  put32(zip, directory_size);
  put32(zip, directory_at);
  // The comment's length must stand right before it and the comment must end the file, since
  // is_package checks both to recognise a package.
  put16(zip, static_cast<uint32_t>(PACKAGE_COMMENT.size()));
  zip += PACKAGE_COMMENT;
  return zip;
}

}  // namespace pilot::page
