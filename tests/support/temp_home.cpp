/*
 * Gives a test its own program folder under the system's temporary directory and deletes it with
 * the object; the stored path ends in a slash because file names are appended to it directly.
 */
#include "support/temp_home.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/fileio.h"
#include "platform/paths.h"

namespace tallyroll {

TempHome::TempHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tallyroll-test-XXXXXX").string();
  // mkdtemp writes the real name over the X's inside pattern, so pattern holds the folder's path
  // afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary home");
  path_ = pattern + "/";
  SetProgramFolder(path_);
}

TempHome::~TempHome() {
  // With an error_code a failed removal cannot throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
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
