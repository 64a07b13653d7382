// The zip reader and its inflate on honest zips and on hostile ones: every lie a zip can tell
// about itself is met with a message, never with more bytes than the limits allow.
#include "tester/zip_reader.h"

#include <gtest/gtest.h>

#include "tester/inflate.h"
#include "tester/zip_fixture.h"

namespace pilot::tester {

namespace {

using fixture::make_zip;

// At most 100 entries, 1 MiB for one and 4 MiB for all; the messages expected below spell out
// these numbers.
constexpr zip_limits LIMITS{100, 1 << 20, 4 << 20};

TEST(Inflate, TheThreeKindsOfBlock) {
  struct inflate_case {
    const char* what;
    std::string data;
    std::string inflated;
  };
  // Data with zero bytes in it is given with its length, since a std::string made from a bare
  // literal would end at the first zero. The stored case is a header byte, the length 3 as 03 00,
  // its complement fc ff and the three letters: 8 bytes. A stored block's length has 16 bits, so
  // 70000 bytes need more than one block and test the step from block to block.
  const inflate_case cases[] = {
      {"stored",
       std::string("\x01\x03\x00\xfc\xff"
                   "abc",
                   8),
       "abc"},
      {"fixed codes, with a repeat", "\xf3\x48\xcd\xc9\xc9\xd7\x51\xf0\x40\xa2\x14\x01",
       "Hello, Hello, Hello!"},
      {"codes of its own",
       std::string("\x05\xc1\x31\x01\x00\x30\x10\x03\xa1\xbd\x2e\x8f\xbc\x7f\x0d\x85\xaa\xaa\xaa"
                   "\xaa\xaa\xaa\xaa\x2a\x00\x00\x00\x00\xb0\x6d\xdb\xb6\x6d\xdb\xb6\x6d\xdb\xee"
                   "\xee\xee\xee\xee\xee\x7d",
                   44),
       std::string(32, 'a') + std::string(37, 'b') + std::string(23, 'c') + std::string(11, 'd') +
           "\n"},
      {"stored blocks, one after another", fixture::stored_blocks(std::string(70000, 'x')),
       std::string(70000, 'x')},
  };
  for (const inflate_case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out;
    // The limit of 1 MiB is far above every expected output, so it plays no part in these cases.
    EXPECT_EQ(inflate_result::done, inflate_raw(c.data, 1 << 20, out));
    EXPECT_EQ(c.inflated, out);
  }
  EXPECT_EQ(0xCBF43926u, crc32_of("123456789"));  // the check value of CRC-32
}

TEST(Inflate, DamagedDataAndALimitReachedStopIt) {
  std::string out;
  // Each case breaks one thing. The block said to be too long has a length and complement that
  // agree, 9 and its inverse, but only 3 bytes follow. The fixed codes cut off are the first three
  // bytes of the good "Hello" data above. The limit is far away, so the answer must be `damaged`
  // and not `too_large`.
  const std::pair<const char*, std::string> damaged[] = {
      {"no data", ""},
      {"block type 3", "\x07"},
      {"a stored length and its check that disagree", std::string("\x01\x03\x00\xfc\xfe"
                                                                  "abc",
                                                                  8)},
      {"a stored block longer than the data", std::string("\x01\x09\x00\xf6\xff"
                                                          "abc",
                                                          8)},
      {"fixed codes cut off", "\xf3\x48\xcd"},
      {"a distance before the start", std::string("\x03\x02\x00", 3)},  // a repeat first
  };
  for (const auto& [what, data] : damaged) {
    SCOPED_TRACE(what);
    EXPECT_EQ(inflate_result::damaged, inflate_raw(data, 1 << 20, out));
  }
  // A bomb: 2.6 MB from 4 KB stops at the limit, having made no more than it.
  std::string bomb = fixture::repeats_of_a(10000);
  // Makes sure that the fixture really is small, or the limit would be tested on data that is no
  // bomb.
  ASSERT_LT(bomb.size(), 20000u);
  EXPECT_EQ(inflate_result::too_large, inflate_raw(bomb, 100000, out));
  EXPECT_LE(out.size(), 100000u);
  // 1 + 258 * 10000 = 2580001 is the exact length of the output: a limit that is just reached is
  // not exceeded. 258 is the longest repeat deflate can code.
  EXPECT_EQ(inflate_result::done, inflate_raw(bomb, 1 + 258 * 10000, out));
  EXPECT_EQ(std::string(1 + 258 * 10000, 'a'), out);
}

TEST(ZipReader, TheRecordsOfAnHonestZip) {
  // Two records, one stored and one deflated, so both ways through read_entry are taken, and two
  // entries that must leave no trace in the results.
  std::string zip = make_zip({
      fixture::stored("Ann/capitals-Ann.scenarios", "lesson: capitals.pil\n"),
      fixture::deflated("Bo/capitals-Bo.scenarios", "lesson: capitals.pil\nscenario: Bo\n"),
      fixture::stored("Bo/", ""),  // a folder
      fixture::stored("notes.txt", "not a record"),
  });
  EXPECT_TRUE(looks_like_zip(zip));
  EXPECT_FALSE(looks_like_zip("lesson: capitals.pil\n"));
  // ".scenarios" has 10 characters. The length test asks for something before it and also keeps
  // the subtraction from wrapping on short names such as "Bo/".
  zip_reading r = read_zip(zip, LIMITS, [](std::string_view name) {
    return name.size() > 10 && name.substr(name.size() - 10) == ".scenarios";
  });
  EXPECT_EQ("", r.failure);
  // The folder and notes.txt are passed over, not refused, so they are no problems.
  EXPECT_TRUE(r.problems.empty());
  ASSERT_EQ(2u, r.entries.size());
  EXPECT_EQ("Ann/capitals-Ann.scenarios", r.entries[0].name);
  EXPECT_EQ("lesson: capitals.pil\n", r.entries[0].bytes);
  EXPECT_EQ("lesson: capitals.pil\nscenario: Bo\n", r.entries[1].bytes);
  EXPECT_EQ(0u, read_zip(make_zip({}), LIMITS).entries.size());  // an empty zip
}

// Each lie refuses its entry, and the entries beside it are still read.
TEST(ZipReader, AnEntryThatLiesIsRefusedWithAMessage) {
  // Builds an honest deflated entry and then changes it, so that each case differs from a good
  // entry only by its own change. The content is 11 bytes long, which the size cases rely on.
  auto with = [](auto change) {
    fixture::zip_file f = fixture::deflated("x.scenarios", "answer: 42\n");
    change(f);
    return f;
  };
  struct entry_case {
    fixture::zip_file file;
    const char* problem;
  };
  // The cases cover both passes of read_zip. Flags, method, names and the size of 2 MiB are
  // refused from the directory alone; the packed size, the CRC, the damaged data and the sizes 4
  // and 400 come to light only in read_entry. Against the 11 real bytes, 4 stops the inflating at
  // its limit, while 400 lets it finish and fails the comparison after it. The last case also
  // shows that control bytes reach the message escaped.
  const entry_case cases[] = {
      {with([](auto& f) { f.packed_size = 5000; }),
       "entry 'x.scenarios': it declares 5000 bytes of data, more than the zip holds there"},
      {with([](auto& f) { f.size = 4; }),
       "entry 'x.scenarios': it inflates to more than the 4 bytes it declares"},
      {with([](auto& f) { f.size = 400; }),
       "entry 'x.scenarios': it inflates to 11 bytes, not the 400 bytes it declares"},
      {with([](auto& f) { f.crc ^= 1; }),
       "entry 'x.scenarios': its CRC-32 does not match its bytes: the zip is damaged"},
      {with([](auto& f) { f.data = "\x07"; }), "entry 'x.scenarios': its deflated data is damaged"},
      {with([](auto& f) { f.size = 2 << 20; }),
       "entry 'x.scenarios': it declares 2 MiB, more than the 1 MiB a record may hold"},
      {with([](auto& f) { f.flags = 1; }), "entry 'x.scenarios': it is encrypted"},
      {with([](auto& f) { f.method = 12; }),
       "entry 'x.scenarios': it is compressed by a method other than deflate (12)"},
      {with([](auto& f) { f.name = "../../etc/x.scenarios"; }),
       "entry '../../etc/x.scenarios': its name climbs out of the zip with '..'"},
      {with([](auto& f) { f.name = "a\\..\\x.scenarios"; }),
       "entry 'a\\..\\x.scenarios': its name climbs out of the zip with '..'"},
      {with([](auto& f) { f.name = "/home/x.scenarios"; }),
       "entry '/home/x.scenarios': its name begins at the root of a disk"},
      {with([](auto& f) { f.name = "C:x.scenarios"; }),
       "entry 'C:x.scenarios': its name begins at the root of a disk"},
      {with([](auto& f) { f.name = "x\x1b]0;y\x07.scenarios"; }),
       "entry 'x\\x1b]0;y\\x07.scenarios': its name holds a control byte"},
  };
  for (const entry_case& c : cases) {
    SCOPED_TRACE(c.problem);
    // The honest entry comes after the lying one, so it is read only if the loops go on past a
    // refusal. No `wanted` is given, so the changed names are not filtered out before they are
    // checked.
    zip_reading r = read_zip(make_zip({c.file, fixture::stored("y.scenarios", "kept")}), LIMITS);
    EXPECT_EQ("", r.failure);
    // Exactly one problem: a refused entry is reported once, by the first check it fails.
    ASSERT_EQ(1u, r.problems.size());
    EXPECT_EQ(c.problem, r.problems[0]);
    ASSERT_EQ(1u, r.entries.size());
    EXPECT_EQ("kept", r.entries[0].bytes);
  }
}

// A zip that cannot be read at all, or that would take more than a reading of records may,
// is refused whole, before anything is inflated.
TEST(ZipReader, AZipBeyondTheLimitsIsRefusedWhole) {
  std::string honest = make_zip({fixture::stored("x.scenarios", "answer: 42\n")});
  // Declares 1 MiB, which is just what one entry may hold, so no single bomb is refused for its
  // own size. Four of them reach 4 MiB, which is still allowed, and the fifth goes over the total.
  fixture::zip_file bomb{"bomb.scenarios", fixture::repeats_of_a(4000), 8, 0, 0, 1 << 20, {}};
  std::vector<fixture::zip_file> five_bombs(5, bomb);
  // The first case has 21 bytes, one fewer than an end record needs. The second lacks its last
  // byte, so the record no longer ends where the zip does. The number passed to make_zip is the
  // count the zip declares: 1000000 is refused before the directory is read, while 3 passes the
  // limit and fails when no second header follows the first.
  const std::pair<std::string, const char*> cases[] = {
      {"PK\x03\x04 and nothing else",
       "it has no end of central directory: it is no zip, or only a part of one"},
      {honest.substr(0, honest.size() - 1),
       "it has no end of central directory: it is no zip, or only a part of one"},
      {make_zip({}, 1000000),
       "it holds 1000000 entries, more than the 100 a reading of records takes"},
      {make_zip({fixture::stored("x.scenarios", "")}, 3),
       "its central directory ends after 1 of the 3 entries it declares"},
      {make_zip(five_bombs),
       "its entries declare more than the 4 MiB of records a reading takes (a zip bomb?)"},
  };
  for (const auto& [zip, failure] : cases) {
    SCOPED_TRACE(failure);
    zip_reading r = read_zip(zip, LIMITS);
    EXPECT_EQ(failure, r.failure);
    // Holds for the five bombs too, although four of them had been accepted when the fifth broke
    // the total: entries are filled only in the second pass.
    EXPECT_TRUE(r.entries.empty());
  }
}

}  // namespace

}  // namespace pilot::tester
