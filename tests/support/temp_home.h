// A fresh temporary program folder for one test; removed afterwards.
#pragma once

#include <string>

namespace tallyroll {

// The archive the build converts from the shipped history (share/tallyroll of the build).
std::string ShippedArchivePath();

class TempHome {
 public:
  TempHome();  // creates the folder and makes it the program folder
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  // With a trailing '/'.
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + name; }
  // Copies the archive built from the shipped history into this home.
  void InstallShippedArchive() const;

 private:
  std::string path_;
};

}  // namespace tallyroll
