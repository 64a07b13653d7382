/*
 * Creates a uniquely named directory whose stored path tells the destructor what to delete, and
 * moves whole files as raw bytes, reporting failure by return value.
 */
#include "scratch_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace pilot::transcript {
namespace {

constexpr const char* kDefaultTempRoot = "/tmp";
constexpr const char* kDirPattern = "/pilot-case-XXXXXX";

}  // namespace

ScratchDir::~ScratchDir() {
  if (path.empty()) return;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

bool make_scratch_dir(ScratchDir* dir, std::string* error) {
  const char* root = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset; otherwise the directory would land directly under "/".
  std::string pattern = (root != nullptr && *root != '\0') ? root : kDefaultTempRoot;
  pattern += kDirPattern;
  if (mkdtemp(pattern.data()) == nullptr) {
    *error = "mkdtemp(" + pattern + ") failed: " + std::strerror(errno);
    return false;
  }
  dir->path = pattern;
  return true;
}

bool write_file(const std::string& path, std::string_view bytes, std::string* error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes buffered bytes, so the check below also catches a write that fails only then.
  file.close();
  if (!file) {
    *error = "could not write " + path;
    return false;
  }
  return true;
}

bool read_file(const std::string& path, std::string* bytes) {
  std::ifstream file(path, std::ios::binary);
  // On this path *bytes keeps its old contents; an empty file instead clears it and returns true.
  if (!file) return false;
  bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

}  // namespace pilot::transcript
