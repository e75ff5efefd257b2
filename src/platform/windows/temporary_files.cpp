#include "platform/temporary_files.h"

#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/windows/wide.h"

namespace tallyroll {
namespace {

// The handler reads this table only: a slot's path is written before the slot is marked in use
// and is left alone while it is. The paths are kept in UTF-16, so that the handler converts
// nothing.
constexpr int kSlots = 64;
constexpr std::size_t kPathChars = 4096;
wchar_t g_paths[kSlots][kPathChars];
std::atomic<int> g_state[kSlots];  // 0 free, 1 being filled or emptied, 2 in use

// When the program started: temporaries older than that are no longer written by anybody.
const std::time_t g_started = std::time(nullptr);

void OnTerminatingSignal(int signal_number) {
  for (int i = 0; i < kSlots; ++i) {
    if (g_state[i].load() == 2) DeleteFileW(g_paths[i]);
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

int RememberTemporaryFile(const std::string& path) {
  const std::wstring wide = windows::Widen(path);
  if (wide.size() >= kPathChars) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = 0;
    if (!g_state[i].compare_exchange_strong(expected, 1)) continue;
    std::memcpy(g_paths[i], wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    g_state[i].store(2);
    return i;
  }
  return -1;
}

void ForgetTemporaryFile(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  g_state[slot].store(1);
  g_paths[slot][0] = L'\0';
  g_state[slot].store(0);
}

void RemoveTemporaryFilesOnSignals() {
  // Ctrl+C and Ctrl+Break reach the C runtime's SIGINT (and SIGBREAK); SIGTERM is raised only.
  for (int signal_number : {SIGINT, SIGTERM, SIGBREAK}) {
    const auto old = std::signal(signal_number, OnTerminatingSignal);
    if (old == SIG_IGN) std::signal(signal_number, SIG_IGN);
  }
}

int RemoveStaleTemporariesOf(const std::string& target) {
  namespace fs = std::filesystem;
  const fs::path path(windows::Widen(target));
  const std::string prefix = "." + windows::Narrow(path.filename().wstring()) + ".";
  const fs::path folder = path.parent_path().empty() ? fs::path(L".") : path.parent_path();
  std::error_code ec;
  int removed = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = windows::Narrow(entry.path().filename().wstring());
    if (!std::string_view(name).starts_with(prefix) ||
        !IsTemporarySuffix(std::string_view(name).substr(prefix.size()))) {
      continue;
    }
    // Only regular files, never through a link, and only those of a past run. The folder is the
    // user's own (its ACL decides who else may write there).
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(entry.path().c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
      continue;
    }
    ULARGE_INTEGER written;
    written.LowPart = data.ftLastWriteTime.dwLowDateTime;
    written.HighPart = data.ftLastWriteTime.dwHighDateTime;
    // FILETIME counts 100 ns from 1601; time_t seconds from 1970.
    const auto seconds = static_cast<std::time_t>(written.QuadPart / 10000000ULL - 11644473600ULL);
    if (seconds >= g_started) continue;
    if (DeleteFileW(entry.path().c_str())) ++removed;
  }
  return removed;
}

}  // namespace tallyroll
