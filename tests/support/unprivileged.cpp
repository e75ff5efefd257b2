/*
 * Switches the thread's filesystem ids to 65534 for an object's lifetime when the effective user
 * is root, and can open a folder tree to all users.
 */
#include "support/unprivileged.h"

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace tallyroll {

AsOrdinaryUser::AsOrdinaryUser() {
  if (::geteuid() != 0) return;
  // setfsuid returns the id it replaces, which the destructor puts back.
  previous_ = static_cast<unsigned>(::setfsuid(65534));
  ::setfsgid(65534);
  switched_ = true;
}

AsOrdinaryUser::~AsOrdinaryUser() {
  if (!switched_) return;
  ::setfsuid(previous_);
  ::setfsgid(0);
}

void OpenToEveryone(const std::string& folder) {
  std::error_code ec;
  std::filesystem::permissions(folder, std::filesystem::perms::all, ec);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::all, ec);
  }
}

}  // namespace tallyroll
