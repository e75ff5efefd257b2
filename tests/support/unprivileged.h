// File access checked as an ordinary user for a while, even when the tests run as root: the
// filesystem user of this thread becomes "nobody", which also drops root's override of file
// permissions, so read-only folders and unreadable files behave as a user meets them.
#pragma once

#include <string>

namespace tallyroll {

class AsOrdinaryUser {
 public:
  AsOrdinaryUser();  // no change when the tests already run as an ordinary user
  ~AsOrdinaryUser();
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

 private:
  unsigned previous_ = 0;
  bool switched_ = false;
};

// Lets everyone into the folder and its files (a temporary home is private to its creator).
void OpenToEveryone(const std::string& folder);

}  // namespace tallyroll
