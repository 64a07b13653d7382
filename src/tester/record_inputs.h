// src/tester/record_inputs.h: the records of a class gathered for their results: files named,
// the records in a folder, the records in a zip (as a platform or a shared drive hands them
// over), each read whole and held to the records' limits.
#ifndef PILOT_TESTER_RECORD_INPUTS_H
#define PILOT_TESTER_RECORD_INPUTS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pilot::tester {

// The records one reading takes, files and entries of zips together: a school's year of them.
constexpr size_t MAX_RECORD_FILES = 100000;
// What they may hold together, and what a zip of them may be: far more than any class's.
constexpr size_t MAX_RECORDS_BYTES = size_t{512} << 20;
// One record may hold what a scenario file may (MAX_SCENARIO_FILE_BYTES, scenario_files.h).

// A record's file as read.
struct record_input {
  std::string shown;  // its name in messages: "records/ann.scenarios", "class.zip: Ann/a.scenarios"
  std::string folder;  // where the lesson it names is looked for ("" when nowhere: the browser)
  std::string text;
  bool named = false;  // named by the teacher (not found in a folder or a zip): it must be a record
};

struct record_inputs {
  std::vector<record_input> files;
  std::vector<std::string> problems;  // a file or an entry not read: what and why
  size_t bytes = 0;                   // of all the files
};

// True for the name of a file that a folder or a zip holds records in: *.scenarios (not a
// Mac's copy of a file's attributes, ._NAME); and for a zip's: *.zip.
bool is_record_file_name(std::string_view name);
bool is_zip_file_name(std::string_view name);

// Why a file `shown` of `bytes` bytes is left out: the reading has all the records it takes, or
// the file would take it past the bytes it takes; "" when there is room for it.
std::string record_room_problem(const std::string& shown, size_t bytes, const record_inputs& into);

// Adds the file `shown` whose bytes are `bytes`: a record, or a zip whose records are added in
// its place (their folder `folder` joined with theirs in the zip).
void add_record_bytes(const std::string& shown, const std::string& folder, std::string bytes,
                      bool named, record_inputs& into);

// Adds what each path names: a record, a zip of records, or a folder, whose records and zips
// (in any folder below it, in the order of their names) are added.
void gather_records(const std::vector<std::string>& paths, record_inputs& into);

}  // namespace pilot::tester

#endif  // PILOT_TESTER_RECORD_INPUTS_H
