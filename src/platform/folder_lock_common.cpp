// What the folder lock does the same on every system: its ownership moves with the object.
#include <utility>

#include "platform/folder_lock.h"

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

}  // namespace tallyroll
