// Temporary folders for tests: each is new and empty, with a unique name under the system's
// temporary folder, so tests that run at the same time never share one.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace kiln::test {

// A new empty folder named "<tag>_XXXXXX"; it stays after the test (for a look at its files).
inline std::string NewTempFolder(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / (tag + "_XXXXXX")).string();
  char* made = ::mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}

// A new empty folder, removed with everything in it when the object goes.
class TempFolder {
 public:
  explicit TempFolder(const std::string& tag = "kiln_test") : path_(NewTempFolder(tag)) {}
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace kiln::test
