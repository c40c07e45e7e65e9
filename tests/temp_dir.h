#pragma once
// TempDir: a fresh empty folder for one test under the system's temporary directory, removed
// with everything in it afterwards. mkdtemp makes the name, so parallel tests never share one.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

struct TempDir {
  std::filesystem::path path;

  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "merge-arena-test-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};
