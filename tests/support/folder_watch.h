// The names files were made, renamed or written under in a folder while a watch on it lived.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tallyroll {

class FolderWatch {
 public:
  explicit FolderWatch(const std::string& folder);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  bool ok() const;
  // The names seen since the watch began or the last call.
  std::vector<std::string> Names();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tallyroll
