// The folder watch of the Windows test programs: ReadDirectoryChangesW on the folder, kept
// armed from the start, so that the system queues what happens between two reads.
#include <windows.h>

#include "platform/windows/wide.h"
#include "support/folder_watch.h"

namespace tallyroll {

// State of one outstanding overlapped read. The system writes into overlapped and buffer while the
// read is pending, so both must stay at a fixed address until it has ended.
struct FolderWatch::State {
  HANDLE folder = INVALID_HANDLE_VALUE;
  HANDLE done = nullptr;
  OVERLAPPED overlapped{};
  // The notification records start on DWORD boundaries, hence the alignment.
  alignas(DWORD) char buffer[65536];
  bool armed = false;

  bool Arm() {
    overlapped = {};
    overlapped.hEvent = done;
    armed = ReadDirectoryChangesW(folder, buffer, sizeof buffer, FALSE,
                                  FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE |
                                      FILE_NOTIFY_CHANGE_SIZE,
                                  nullptr, &overlapped, nullptr) != 0;
    return armed;
  }
};

FolderWatch::FolderWatch(const std::string& folder) : state_(std::make_unique<State>()) {
  state_->folder =
      CreateFileW(windows::Widen(folder).c_str(), FILE_LIST_DIRECTORY,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
  state_->done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (state_->folder != INVALID_HANDLE_VALUE && state_->done) state_->Arm();
}

FolderWatch::~FolderWatch() {
  if (state_->folder != INVALID_HANDLE_VALUE) {
    CancelIoEx(state_->folder, &state_->overlapped);
    DWORD ignored = 0;
    // Cancelling only requests the end of the read; waiting here keeps the system from writing
    // into memory that is about to be freed.
    if (state_->armed) GetOverlappedResult(state_->folder, &state_->overlapped, &ignored, TRUE);
    CloseHandle(state_->folder);
  }
  if (state_->done) CloseHandle(state_->done);
}

bool FolderWatch::ok() const {
  return state_->armed;
}

std::vector<std::string> FolderWatch::Names() {
  std::vector<std::string> names;
  DWORD bytes = 0;
  // Each completed read holds the changes since the one before; the next is armed at once.
  while (state_->armed && GetOverlappedResult(state_->folder, &state_->overlapped, &bytes, FALSE)) {
    // Zero bytes means the changes overflowed the buffer: there are no records to parse, and the
    // loop goes straight on to arm again.
    for (DWORD at = 0; bytes > 0;) {
      const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(state_->buffer + at);
      if (change->Action == FILE_ACTION_ADDED || change->Action == FILE_ACTION_MODIFIED ||
          change->Action == FILE_ACTION_RENAMED_NEW_NAME) {
        // FileNameLength counts bytes and the name has no terminator: 10 bytes are 5 characters.
        names.push_back(windows::Narrow(
            std::wstring_view(change->FileName, change->FileNameLength / sizeof(wchar_t))));
      }
      if (change->NextEntryOffset == 0) break;
      at += change->NextEntryOffset;
    }
    // Arming reuses the same buffer, so it must come after the records have been copied out.
    ResetEvent(state_->done);
    if (!state_->Arm()) break;
  }
  return names;
}

}  // namespace tallyroll
