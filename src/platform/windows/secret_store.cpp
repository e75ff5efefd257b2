/*
 * Keeps mail passwords as generic credentials in the Windows Credential Manager. Saving and
 * looking up find the same entry because both build its target name from server and user in one
 * helper. A lookup copies the stored bytes into its result and then wipes and frees the system's
 * buffer.
 */
#include "platform/secret_store.h"

#include <windows.h>
// After windows.h, which it needs.
#include <wincred.h>

#include <cstring>

#include "platform/windows/wide.h"

namespace tallyroll {
namespace {

// One generic credential per server and user, in the user's own Credential Manager.
std::wstring TargetName(const std::string& server, const std::string& user) {
  // User u on server s gives "Tallyroll mail password:u@s"; with another form, entries already
  // stored would no longer be found.
  return windows::Widen("Tallyroll mail password:" + user + "@" + server);
}

}  // namespace

// The Credential Manager is part of every Windows session.
bool SecretServiceReachable() {
  return true;
}

SecretLookup LookupMailPassword(const std::string& server, const std::string& user) {
  SecretLookup result;
  PCREDENTIALW credential = nullptr;
  if (!CredReadW(TargetName(server, user).c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
    const DWORD error = GetLastError();
    if (error == ERROR_NOT_FOUND) {
      result.status = SecretStatus::kNotFound;
    } else {
      // The status keeps its default here, so that only a missing entry reads as kNotFound.
      result.error = windows::ErrorText(error);
    }
    return result;
  }
  result.status = SecretStatus::kOk;
  result.password.assign(reinterpret_cast<const char*>(credential->CredentialBlob),
                         credential->CredentialBlobSize);
  // After the copy and before CredFree, which gives the buffer back.
  SecureZeroMemory(credential->CredentialBlob, credential->CredentialBlobSize);
  CredFree(credential);
  return result;
}

SecretStatus StoreMailPassword(const std::string& server, const std::string& user,
                               const std::string& password, std::string& error_text) {
  // Named locals, because the credential holds bare pointers into them until CredWriteW returns.
  const std::wstring target = TargetName(server, user);
  const std::wstring user_name = windows::Widen(user);
  CREDENTIALW credential{};
  credential.Type = CRED_TYPE_GENERIC;
  credential.TargetName = const_cast<wchar_t*>(target.c_str());
  credential.UserName = const_cast<wchar_t*>(user_name.c_str());
  // The password's UTF-8 bytes, as the program holds it.
  credential.CredentialBlobSize = static_cast<DWORD>(password.size());
  credential.CredentialBlob = reinterpret_cast<LPBYTE>(const_cast<char*>(password.data()));
  credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
  // Replaces an entry of the same target name and type.
  if (!CredWriteW(&credential, 0)) {
    error_text = windows::ErrorText(GetLastError());
    return SecretStatus::kUnavailable;
  }
  return SecretStatus::kOk;
}

}  // namespace tallyroll
