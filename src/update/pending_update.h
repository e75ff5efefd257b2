// The update that runs once the program has ended: the installer that バージョンアップ
// downloaded and checked. A front end calls StartPendingUpdate() last, after it has released
// the program folder, so that the installer finds the programs and the folder free.
#pragma once

#include <optional>
#include <string>

namespace tallyroll {

struct PendingUpdate {
  std::string installer;  // full path of the downloaded installer
  std::string sha256;     // the digest it was checked against, checked again before the start
};

void SetPendingUpdate(PendingUpdate update);
void ClearPendingUpdate();
const std::optional<PendingUpdate>& PendingUpdateToStart();

// Starts the pending installer, if any, and forgets it. True when one was started; false when
// nothing was pending, the file is no longer the one checked (it is then removed), or it could
// not be started.
bool StartPendingUpdate();

}  // namespace tallyroll
