#include "update/pending_update.h"

#include <utility>

#include "platform/fileio.h"
#include "platform/sha256.h"
#include "platform/shell.h"

namespace tallyroll {
namespace {

std::optional<PendingUpdate>& Pending() {
  static std::optional<PendingUpdate> pending;
  return pending;
}

}  // namespace

void SetPendingUpdate(PendingUpdate update) {
  Pending() = std::move(update);
}

void ClearPendingUpdate() {
  Pending().reset();
}

const std::optional<PendingUpdate>& PendingUpdateToStart() {
  return Pending();
}

bool StartPendingUpdate() {
  if (!Pending()) return false;
  const PendingUpdate update = *Pending();
  Pending().reset();
  // The file lay in the program folder while the program ended: only the bytes checked run.
  if (Sha256FileHex(update.installer).value_or("") != update.sha256) {
    RemoveFile(update.installer);
    return false;
  }
  return StartProgram(update.installer);
}

}  // namespace tallyroll
