/*
 * Collects the file names inotify reports for a folder. Names() drains the queued events, so a
 * call returns those that arrived since the one before.
 */
#include "support/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace tallyroll {

struct FolderWatch::State {
  int fd = -1;
};

FolderWatch::FolderWatch(const std::string& folder) : state_(std::make_unique<State>()) {
  state_->fd = ::inotify_init1(IN_NONBLOCK);
  if (state_->fd >= 0) {
    ::inotify_add_watch(state_->fd, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_MODIFY);
  }
}

FolderWatch::~FolderWatch() {
  if (state_->fd >= 0) ::close(state_->fd);
}

bool FolderWatch::ok() const {
  return state_->fd >= 0;
}

std::vector<std::string> FolderWatch::Names() {
  std::vector<std::string> names;
  alignas(inotify_event) char buffer[16384];
  // With the queue empty the non-blocking read returns -1, which ends the loop instead of waiting.
  for (ssize_t n; (n = ::read(state_->fd, buffer, sizeof buffer)) > 0;) {
    for (char* p = buffer; p < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(p);
      if (event->len > 0) names.emplace_back(event->name);
      // Records vary in length; len counts the padding after the name too, so this lands on the
      // next one.
      p += sizeof(inotify_event) + event->len;
    }
  }
  return names;
}

}  // namespace tallyroll
