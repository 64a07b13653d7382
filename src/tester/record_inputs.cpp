// src/tester/record_inputs.cpp: records read from files, folders and zips.
#include "tester/record_inputs.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/ascii_case.h"
#include "sys/visible_text.h"
#include "sys/whole_file.h"
#include "tester/scenario_files.h"
#include "tester/size_text.h"
#include "tester/zip_reader.h"

namespace pilot::tester {

namespace {

// Turns a list of paths into the texts of records, gathered in one record_inputs that the steps
// share. A folder is searched by add_folder, another path goes straight to add_path, and both lead
// to add_record_bytes, which keeps the bytes as one record or unpacks them as a zip. Records are
// stored by add_file, where the limits are checked against what is already held, so earlier inputs
// take room from later ones. An input that fails becomes a line in `problems`, and the gathering
// goes on.
bool ends_with(std::string_view text, std::string_view end, bool any_case) {
  if (text.size() < end.size()) return false;
  std::string_view tail = text.substr(text.size() - end.size());
  for (size_t i = 0; i < end.size(); i++) {
    // Only the text is lowered, so with `any_case` the `end` must already be in lower case, as
    // ".zip" is.
    char c = any_case ? ascii_lower(tail[i]) : tail[i];
    if (c != end[i]) return false;
  }
  return true;
}

// The part of a name after its last folder.
std::string_view base_name(std::string_view name) {
  size_t slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The folder "records" and the entry "Ann/a.scenarios" give "records/Ann": a lesson is looked for
// beside the record, as if the zip had been unpacked where it lies.
std::string joined(const std::string& folder, std::string_view name) {
  if (folder.empty()) return "";  // the lessons are looked for nowhere
  std::filesystem::path inner = std::filesystem::path(std::string(name)).parent_path();
  return (std::filesystem::path(folder) / inner).lexically_normal().string();
}

// A bare "ann.scenarios" has no parent, and "" would mean that lessons are looked for nowhere, so
// "." stands for the current folder.
std::string folder_of(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

void add_file(const std::string& shown, const std::string& folder, std::string bytes, bool named,
              record_inputs& into) {
  std::string problem = record_room_problem(shown, bytes.size(), into);
  if (!problem.empty()) {
    into.problems.push_back(problem);
    return;
  }
  // Counted only once there is room, so `into.bytes` stays at or below MAX_RECORDS_BYTES; the
  // subtractions from that limit elsewhere rely on it not to wrap around.
  into.bytes += bytes.size();
  into.files.push_back({shown, folder, std::move(bytes), named});
}

// Reads a file named, or found in a folder; "" or why it cannot be read.
std::string read_file(const std::string& path, std::string& bytes) {
  // A zip may be as large as a whole reading, since its entries get their own limit when it is
  // unpacked.
  size_t limit = is_zip_file_name(path) ? MAX_RECORDS_BYTES : MAX_SCENARIO_FILE_BYTES;
  int error = 0;
  switch (read_whole_file(path, limit, bytes, error)) {
    case whole_file_read::done: return "";
    case whole_file_read::failed: return std::strerror(error);
    case whole_file_read::directory: return "it is a directory";
    case whole_file_read::not_regular: return "it is no regular file (a pipe or a device)";
    case whole_file_read::too_large: break;
  }
  return "it is larger than " + size_text(limit) + ", far more than " +
         (is_zip_file_name(path) ? "a class's records" : "a record");
}

void add_path(const std::string& path, bool named, record_inputs& into) {
  std::string bytes;
  std::string problem = read_file(path, bytes);
  if (!problem.empty()) {
    into.problems.push_back("cannot read '" + visible(path) + "': " + problem);
    return;
  }
  add_record_bytes(path, folder_of(path), std::move(bytes), named, into);
}

// The records and zips below `folder`, in the order of their paths. Links to folders are not
// followed, so that a loop of them ends.
void add_folder(const std::string& folder, record_inputs& into) {
  namespace fs = std::filesystem;
  // The paths are collected before any is read, because a directory is walked in no fixed order
  // and they must be sorted first.
  std::vector<std::string> found;
  std::error_code error;
  fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                        error);
  for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    std::string name = walk->path().filename().string();
    std::error_code ignored;
    if (!walk->is_regular_file(ignored)) continue;
    if (is_record_file_name(name) || is_zip_file_name(name)) {
      found.push_back(walk->path().lexically_normal().string());
    }
    // Stops at one path over the limit, enough to have a file left to report as left out.
    if (found.size() > MAX_RECORD_FILES) break;
  }
  // A walk that breaks off is reported, but the paths found until then are still added below.
  if (error) {
    into.problems.push_back("cannot read the folder '" + visible(folder) + "': " + error.message());
  }
  std::sort(found.begin(), found.end());
  for (const std::string& path : found) add_path(path, false, into);
}

}  // namespace

bool is_zip_file_name(std::string_view name) { return ends_with(name, ".zip", true); }

std::string record_room_problem(const std::string& shown, size_t bytes, const record_inputs& into) {
  if (into.files.size() >= MAX_RECORD_FILES) {
    return "'" + visible(shown) + "' is left out: a reading takes at most " +
           std::to_string(MAX_RECORD_FILES) + " records";
  }
  // Subtracting from the limit avoids a sum that could overflow. A file that fills the room
  // exactly is still taken.
  if (bytes > MAX_RECORDS_BYTES - into.bytes) {
    return "'" + visible(shown) + "' is left out: the records read before it and it hold more " +
           "than the " + size_text(MAX_RECORDS_BYTES) + " a reading takes";
  }
  return "";
}

bool is_record_file_name(std::string_view name) {
  if (name.find("__MACOSX/") != std::string_view::npos) return false;  // a Mac's copies of
  std::string_view base = base_name(name);                             // the files' attributes
  return base.substr(0, 2) != "._" && ends_with(base, ".scenarios", false);
}

void add_record_bytes(const std::string& shown, const std::string& folder, std::string bytes,
                      bool named, record_inputs& into) {
  // Either sign is enough: a zip under another name is unpacked, and a damaged "class.zip" is
  // reported as a zip instead of being read as a record.
  if (!looks_like_zip(bytes) && !is_zip_file_name(shown)) {
    add_file(shown, folder, std::move(bytes), named, into);
    return;
  }
  zip_limits limits;
  // The zip gets only the room that is left: after 99,990 records it may add 10.
  limits.max_entries = MAX_RECORD_FILES - into.files.size();
  limits.max_entry_bytes = MAX_SCENARIO_FILE_BYTES;
  limits.max_total_bytes = MAX_RECORDS_BYTES - into.bytes;
  zip_reading zip = read_zip(bytes, limits, is_record_file_name);
  if (!zip.failure.empty()) {
    into.problems.push_back("cannot read the zip '" + visible(shown) + "': " + zip.failure);
    return;
  }
  for (const std::string& problem : zip.problems) {
    into.problems.push_back("'" + visible(shown) + "': " + problem);
  }
  for (zip_entry& entry : zip.entries) {
    add_file(shown + ": " + entry.name, joined(folder, entry.name), std::move(entry.bytes), false,
             into);
  }
}

void gather_records(const std::vector<std::string>& paths, record_inputs& into) {
  for (const std::string& path : paths) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      add_folder(path, into);
    } else {
      // A path that does not exist is no directory either, so it comes here and add_path reports
      // why it cannot be read.
      add_path(path, true, into);
    }
  }
}

}  // namespace pilot::tester
