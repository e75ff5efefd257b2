// One owner per program folder: an advisory lock (flock) on a file in the folder, held for
// the life of the program. Programs that may write take it exclusively; read-only commands
// share it, so that they run beside each other but never beside a writer.
#pragma once

#include <ctime>
#include <string>

namespace tallyroll {

// The lock file's name in the program folder.
inline constexpr char kLockFileName[] = ".tallyroll.lock";

class FolderLock {
 public:
  enum class Mode { kExclusive, kShared };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock without waiting. On failure held() is false and message() says why:
  // the folder is in use by another program, or the lock file cannot be opened.
  bool Take(const std::string& folder, Mode mode);
  void Release();

  // True while the lock is held. A folder that this program cannot write and whose lock file
  // it cannot open is taken without a lock (unlocked()): the program cannot write there
  // anyway. In a folder it can write, a lock file it cannot open is refused.
  bool held() const { return fd_ >= 0; }
  bool unlocked() const { return unlocked_; }
  const std::string& message() const { return message_; }
  // When the lock was taken (wall clock).
  std::time_t taken_at() const { return taken_at_; }

 private:
  int fd_ = -1;
  std::time_t taken_at_ = 0;
  bool unlocked_ = false;
  std::string message_;
};

// The message of a folder that another program holds.
std::string FolderInUseMessage(const std::string& folder);

// Removes the temporary files that interrupted atomic rewrites left in the program folder
// and its work folder ("." + file name + "." + suffix), and the downloads of killed fetches
// ("loto6.arc.fetch.XXXXXX"), but only those last changed before `before`. Call it only while
// holding the exclusive lock. Returns the number removed.
int RemoveStaleTemporaryFiles(const std::string& folder, std::time_t before);
// Whether `name` in the program folder (or, with `in_work_folder`, in its work folder) is one of
// the leftovers RemoveStaleTemporaryFiles removes once they are old enough.
bool IsLeftoverName(const std::string& name, bool in_work_folder);

// Takes the program folder (already chosen by ResolveProgramFolder) for this program: the lock
// in `mode`; holding it, removes the stale temporary files (exclusive lock only) and seeds a
// folder chosen by default with the shipped archive. False, with lock.message(), when the
// folder is in use or cannot be locked.
bool TakeProgramFolder(FolderLock& lock, FolderLock::Mode mode);

}  // namespace tallyroll
