// tests/scratch_folder.h: a fresh folder of files for a test, removed with everything in it
// at the end of the test, and the reading and writing of whole files the tests share.
#ifndef PILOT_TESTS_SCRATCH_FOLDER_H
#define PILOT_TESTS_SCRATCH_FOLDER_H

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace pilot {

// Writes `bytes` exactly to the file at `path`, made or emptied first; false, with the reason
// in `*error`, when it could not.
inline bool write_file(const std::string& path, std::string_view bytes, std::string* error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (file) return true;
  *error = "could not write " + path;
  return false;
}

// Reads the whole file at `path` into `*bytes`; false when it cannot be read.
inline bool read_file(const std::string& path, std::string* bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

// The whole file at `path`; empty when it cannot be read, for a test that compares it.
inline std::string file_bytes(const std::string& path) {
  std::string bytes;
  return read_file(path, &bytes) ? bytes : std::string();
}

struct scratch_folder {
  std::string path;     // empty when the folder could not be made
  std::string problem;  // why it could not be made

  // Made with mkdtemp under $TMPDIR, or /tmp.
  scratch_folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/pilot-test-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
      path = pattern;
    } else {
      problem = "mkdtemp(" + pattern + ") failed: " + std::strerror(errno);
    }
  }
  ~scratch_folder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  scratch_folder(const scratch_folder&) = delete;
  scratch_folder& operator=(const scratch_folder&) = delete;

  // Writes `bytes` to the file `name` in the folder; returns its path.
  std::string write(const std::string& name, std::string_view bytes) const {
    std::string file = path + "/" + name;
    std::string ignored;
    write_file(file, bytes, &ignored);
    return file;
  }

  std::string read(const std::string& name) const { return file_bytes(path + "/" + name); }
};

}  // namespace pilot

#endif  // PILOT_TESTS_SCRATCH_FOLDER_H
