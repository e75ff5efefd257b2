#include "platform/shell.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/windows/wide.h"

namespace tallyroll {
namespace {

using windows::Widen;

bool IsExecutableFile(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  DWORD kind = 0;
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY) &&
         GetBinaryTypeW(path.c_str(), &kind);
}

bool IsAbsolute(const std::string& path) {
  // "C:\..." or "C:/...", or a UNC path.
  return (path.size() > 2 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) ||
         path.rfind("\\\\", 0) == 0;
}

}  // namespace

std::string FindOnPath(const std::string& name) {
  if (name.empty() || name.find_first_of("/\\:") != std::string::npos) return {};
  wchar_t found[MAX_PATH];
  // SearchPathW with a null path would look in the program's and the current folder first.
  const wchar_t* path = _wgetenv(L"PATH");
  if (!path) return {};
  const DWORD n = SearchPathW(path, Widen(name).c_str(), L".exe", MAX_PATH, found, nullptr);
  if (n == 0 || n >= MAX_PATH || !IsExecutableFile(found)) return {};
  return windows::Narrow(found);
}

bool OpenUrl(const std::string& url) {
  // Only web addresses: nothing that the handler could take as a program or a local file.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", Widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;  // values up to 32 are errors
}

bool StartProgram(const std::string& path) {
  const std::wstring program = Widen(path);
  if (!IsAbsolute(path) || !IsExecutableFile(program)) return false;
  // The program's name alone as its command line, quoted; it runs on after we end.
  std::wstring command_line = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                      DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP | CREATE_BREAKAWAY_FROM_JOB,
                      nullptr, nullptr, &startup, &process) &&
      !CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                      DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace tallyroll
