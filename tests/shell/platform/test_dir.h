/*
 * Ties the folder's life to an object, so leaving the scope cleans up.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quillmark {

class TestDir {
 public:
  TestDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-shell-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so it needs a writable string.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TestDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TestDir(const TestDir&) = delete;
  TestDir& operator=(const TestDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace quillmark
