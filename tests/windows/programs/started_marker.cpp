// Stands in for the installer that バージョンアップ starts: writes "started N" (N its number of
// arguments) into a file named after itself with ".started" added, so that a test sees that it
// ran, which copy ran and with what.
#include <windows.h>

#include <string>

int main(int argc, char**) {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return 1;
  const std::wstring marker = std::wstring(self, n) + L".started";
  const std::string text = "started " + std::to_string(argc - 1) + "\n";
  HANDLE file = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  const bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == text.size() ? 0 : 1;
}
