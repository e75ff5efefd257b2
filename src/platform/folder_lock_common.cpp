// What the folder lock does the same on every system: its ownership moves with the object,
// the names of the leftovers it removes, and the taking of the program folder.
#include <utility>

#include "platform/folder_lock.h"
#include "platform/paths.h"

namespace tallyroll {

FolderLock::~FolderLock() {
  Release();
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      taken_at_(other.taken_at_),
      unlocked_(std::exchange(other.unlocked_, false)),
      message_(std::move(other.message_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    taken_at_ = other.taken_at_;
    unlocked_ = std::exchange(other.unlocked_, false);
    message_ = std::move(other.message_);
  }
  return *this;
}

bool IsLeftoverName(const std::string& name, bool in_work_folder) {
  if (in_work_folder) {
    // In the work folder every file is the program's: any "." + name + ".XXXXXX".
    const std::size_t dot = name.rfind('.');
    return name.size() > 8 && name[0] == '.' && dot != std::string::npos && dot > 1 &&
           name.size() - dot - 1 >= 6;
  }
  // "." + name + "." + at least six more characters: the temporary file of an atomic rewrite.
  static const char* const kProgramFiles[] = {"loto6.arc", "Tallyroll.ini", "app.txt",
                                              "rowvalue.bin"};
  for (const char* file : kProgramFiles) {
    const std::string prefix = std::string(".") + file + ".";
    if (name.size() >= prefix.size() + 6 && name.starts_with(prefix)) return true;
  }
  // The downloads of a fetch: "loto6.arc.fetch." and the six characters of CreateUniqueFile.
  static const std::string kFetchFile = "loto6.arc.fetch.";
  return name.size() == kFetchFile.size() + 6 && name.starts_with(kFetchFile);
}

std::string FolderInUseMessage(const std::string& folder) {
  return "プログラムフォルダ " + folder + " は、他のTallyrollが使用中です。";
}

bool TakeProgramFolder(FolderLock& lock, FolderLock::Mode mode) {
  if (!lock.Take(ProgramFolder(), mode)) return false;
  if (mode == FolderLock::Mode::kExclusive && lock.held()) {
    RemoveStaleTemporaryFiles(ProgramFolder(), lock.taken_at());
  }
  if (ProgramFolderIsDefault()) SeedShippedArchive(ProgramFolder());
  return true;
}

}  // namespace tallyroll
