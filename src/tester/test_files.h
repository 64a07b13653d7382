// src/tester/test_files.h: a fresh folder of files for the tester's unit tests, removed
// with everything in it at the end of the test.
#ifndef PILOT_TESTER_TEST_FILES_H
#define PILOT_TESTER_TEST_FILES_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace pilot::tester {

struct test_folder {
  std::string path;

  test_folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/pilot-tester-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~test_folder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  test_folder(const test_folder&) = delete;
  test_folder& operator=(const test_folder&) = delete;

  // Writes `bytes` to the file `name` in the folder; returns its path.
  std::string write(const std::string& name, std::string_view bytes) const {
    std::string file = path + "/" + name;
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

  std::string read(const std::string& name) const {
    std::ifstream in(path + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

}  // namespace pilot::tester

#endif  // PILOT_TESTER_TEST_FILES_H
