#include "platform/temporary_files.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace tallyroll {
namespace {

// Only async-signal-safe work happens in the handler: it reads this table and calls unlink.
// A slot's path is written before the slot is marked in use and is left alone while it is.
constexpr int kSlots = 64;
constexpr std::size_t kPathBytes = 4096;
char g_paths[kSlots][kPathBytes];
std::atomic<int> g_state[kSlots];  // 0 free, 1 being filled or emptied, 2 in use
static_assert(std::atomic<int>::is_always_lock_free);

// When the program started: temporaries older than that are no longer written by anybody.
const std::time_t g_started = std::time(nullptr);

void OnTerminatingSignal(int signal_number) {
  for (int i = 0; i < kSlots; ++i) {
    if (g_state[i].load() == 2) ::unlink(g_paths[i]);
  }
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

}  // namespace

int RememberTemporaryFile(const std::string& path) {
  if (path.size() >= kPathBytes) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = 0;
    if (!g_state[i].compare_exchange_strong(expected, 1)) continue;
    std::memcpy(g_paths[i], path.c_str(), path.size() + 1);
    g_state[i].store(2);
    return i;
  }
  return -1;
}

void ForgetTemporaryFile(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  g_state[slot].store(1);
  g_paths[slot][0] = '\0';
  g_state[slot].store(0);
}

void RemoveTemporaryFilesOnSignals() {
  for (int signal_number : {SIGINT, SIGTERM}) {
    struct sigaction old {};
    if (::sigaction(signal_number, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnTerminatingSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
}

int RemoveStaleTemporariesOf(const std::string& target) {
  const std::filesystem::path path(target);
  const std::string prefix = "." + path.filename().string() + ".";
  const std::string folder = path.parent_path().empty() ? "." : path.parent_path().string();
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || !IsTemporarySuffix(name.substr(prefix.size()))) continue;
    const std::string file = folder + "/" + std::string(name);
    struct stat st {};
    // Only this user's regular files, never through a link, and only those of a past run.
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        st.st_mtime >= g_started) {
      continue;
    }
    if (::unlink(file.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace tallyroll
