#pragma once
// Temporary folders for tests: TempDir is a fresh folder removed with the object; TempHome
// is one that HOME and the XDG folders point into while it lives, so every location the
// program uses is the test's own.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quillmark::testing {

inline std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the parent folders first.
inline void write_file(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class TempHome {
 public:
  TempHome() {
    const std::filesystem::path& root = dir_.path();
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
  }

  const std::filesystem::path& root() const { return dir_.path(); }
  // $XDG_DATA_HOME/com.quillmark.app
  std::filesystem::path app_data() const { return root() / "data" / "com.quillmark.app"; }

  static std::string read(const std::filesystem::path& file) { return read_file(file); }
  static void write(const std::filesystem::path& file, const std::string& text) {
    write_file(file, text);
  }

 private:
  TempDir dir_;
};

}  // namespace quillmark::testing
