#include "platform/folder_trust.h"

#include <windows.h>
// After windows.h:
#include <aclapi.h>
#include <sddl.h>

#include <memory>

#include "platform/text.h"
#include "platform/windows/wide.h"

namespace tallyroll {
namespace {

// The SID of the user this program runs as; empty when the token cannot be read.
std::unique_ptr<char[]> CurrentUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  auto buffer = std::make_unique<char[]>(size);
  const bool ok = GetTokenInformation(token, TokenUser, buffer.get(), size, &size) != 0;
  CloseHandle(token);
  return ok ? std::move(buffer) : nullptr;
}

// Owners that may hold a user's folder besides the user: the system and the administrators,
// Windows' counterparts of root.
bool IsSystemOwner(PSID owner) {
  return IsWellKnownSid(owner, WinLocalSystemSid) ||
         IsWellKnownSid(owner, WinBuiltinAdministratorsSid);
}

std::string Reason(const std::string& what, const std::string& path) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const std::wstring wide = windows::Widen(path);
  if (GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                            nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return {};  // not there, or a file system without owners: nothing to hold against it
  }
  std::string reason;
  const std::unique_ptr<char[]> user = CurrentUserSid();
  const auto* me = user ? reinterpret_cast<const TOKEN_USER*>(user.get()) : nullptr;
  if (owner && me && !EqualSid(owner, me->User.Sid) && !IsSystemOwner(owner)) {
    LPWSTR text = nullptr;
    std::string owner_text = "?";
    if (ConvertSidToStringSidW(owner, &text)) {
      owner_text = windows::Narrow(text);
      LocalFree(text);
    }
    reason = Format(
        "%s %s は他のユーザー (%s) のものなので使いません。"
        "自分のフォルダを --home で指定してください。",
        what.c_str(), path.c_str(), owner_text.c_str());
  }
  LocalFree(descriptor);
  return reason;
}

}  // namespace

// Who else may write there is the folder's access list; a user's own %APPDATA% allows only the
// user, the system and the administrators. The owner is checked here as on POSIX.
std::string UntrustedFolderReason(const std::string& folder) {
  return Reason("プログラムフォルダ", folder);
}

std::string UntrustedSettingsReason(const std::string& path) {
  return Reason("設定ファイル", path);
}

}  // namespace tallyroll
