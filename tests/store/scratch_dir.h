// A fresh temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/fileio.h"

namespace tallyroll {

class ScratchDir {
 public:
  // A failed mkdtemp leaves path_ empty, which ok() then reports as false.
  ScratchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tallyroll-store-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer.
    char* made = ::mkdtemp(pattern.data());
    if (made) path_ = made;
  }
  ~ScratchDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would delete the folder while the other object still uses it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  bool ok() const { return !path_.empty(); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::string path = File(name);
    WriteFileAtomically(path, bytes);
    return path;
  }
  std::string Read(const std::string& name) const {
    return ReadFileBytes(File(name)).value_or("<missing>");
  }

 private:
  std::string path_;
};

}  // namespace tallyroll
