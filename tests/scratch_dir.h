// Fresh temporary directories for one test run each, and the files in them.
#pragma once

#include <string>
#include <string_view>

namespace pilot::transcript {

// Owns a directory made with mkdtemp under $TMPDIR (or /tmp) and removes it,
// with everything inside, when it goes out of scope.
struct ScratchDir {
  std::string path;  // empty until made

  ScratchDir() = default;
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir();
};

bool make_scratch_dir(ScratchDir* dir, std::string* error);

// Writes `bytes` exactly (binary) to a new file at `path`.
bool write_file(const std::string& path, std::string_view bytes, std::string* error);

// Reads the whole file at `path` into `*bytes`; false when it cannot be read.
bool read_file(const std::string& path, std::string* bytes);

}  // namespace pilot::transcript
