// Mail passwords in the desktop's Secret Service (libsecret), keyed by server and user name.
#pragma once

#include <string>

namespace tallyroll {

enum class SecretStatus {
  kOk,
  kNotFound,     // the service answered and holds no password for the key
  kUnavailable,  // no Secret Service could be reached
};

struct SecretLookup {
  SecretStatus status = SecretStatus::kUnavailable;
  std::string password;
  std::string error;  // why the service could not be used; never holds a password
};

// True when a Secret Service answers on the session bus (nothing is looked up or unlocked).
bool SecretServiceReachable();

SecretLookup LookupMailPassword(const std::string& server, const std::string& user);

// Stores (or replaces) the password; kOk on success, kUnavailable otherwise with `error` set.
SecretStatus StoreMailPassword(const std::string& server, const std::string& user,
                               const std::string& password, std::string& error);

}  // namespace tallyroll
