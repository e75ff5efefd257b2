/*
 * Gives a test its own randomly named folder under the system's temporary path and registers it as
 * the program folder. The destructor deletes the whole tree.
 */
#include <windows.h>

#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/windows/wide.h"
#include "support/temp_home.h"

namespace tallyroll {

TempHome::TempHome() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  // When the buffer is too small, GetTempPathW returns the size it needs, so a large value is a
  // failure too.
  if (n == 0 || n > MAX_PATH) throw std::runtime_error("no temporary folder");
  std::mt19937_64 rng(std::random_device{}());
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "tallyroll-test-";
    // The array size includes the terminating zero: 37 - 1 leaves the 36 usable characters.
    for (int i = 0; i < 6; ++i) name += kChars[rng() % (sizeof kChars - 1)];
    const std::string folder = windows::Narrow(temp) + name;
    // CreateDirectoryW fails on a name that is taken: the folder is this test's own.
    if (CreateDirectoryW(windows::Widen(folder).c_str(), nullptr)) {
      path_ = folder + "/";
      SetProgramFolder(path_);
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary home");
}

TempHome::~TempHome() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(std::filesystem::path(windows::Widen(path_)), ec);
}

std::string ShippedArchivePath() {
  return std::string(TALLYROLL_BINARY_DIR) + "/share/tallyroll/loto6.arc";
}

void TempHome::InstallShippedArchive() const {
  const std::string built = ShippedArchivePath();
  if (!CopyFileBytes(built, File("loto6.arc"))) {
    throw std::runtime_error("the build has no " + built);
  }
}

}  // namespace tallyroll
