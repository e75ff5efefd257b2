/*
 * Decides which folder the program works in and builds the paths that depend on it.
 * ResolveProgramFolder chooses a folder, creates it, makes it absolute, checks its owner and
 * stores it through SetProgramFolder, after which ProgramFolder returns it. It has to run before
 * the first use of ProgramFolder, which otherwise settles on the executable's folder.
 * SeedShippedArchive and FolderEntries work on whatever folder they are given.
 */
#include "platform/paths.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/fileio.h"
#include "platform/folder_trust.h"
#include "platform/windows/wide.h"

namespace tallyroll {
namespace {

using windows::Narrow;
using windows::Widen;

// Empty means that no folder has been settled yet.
std::string& Folder() {
  static std::string folder;
  return folder;
}

std::string WithSlash(std::string path) {
  if (path.empty() || (path.back() != '/' && path.back() != '\\')) path += '/';
  return path;
}

// An environment variable in UTF-8 (the narrow getenv gives it in the ANSI code page).
std::string Environment(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value ? Narrow(value) : std::string();
}

}  // namespace

const std::string& ProgramFolder() {
  if (Folder().empty()) Folder() = ExecutableFolder();
  return Folder();
}

void SetProgramFolder(std::string folder) {
  Folder() = WithSlash(std::move(folder));
}

// A full buffer means the path was cut off, so the size doubles until there is room to spare: a
// path of 300 characters fills the first 260, then fits in 520. Empty on failure.
std::string ExecutablePath() {
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (n == 0) return {};
    if (n < exe.size()) {
      exe.resize(n);
      return Narrow(exe);
    }
    exe.resize(exe.size() * 2);
  }
}

namespace {

bool& ChosenByDefault() {
  static bool chosen = false;
  return chosen;
}

}  // namespace

// The first variable that is set and not empty wins. With none of them the result is
// "/Tallyroll/", because WithSlash turns an empty path into "/".
std::string UserDataFolder() {
  std::string data = Environment(L"APPDATA");
  if (data.empty()) data = Environment(L"USERPROFILE");
  if (data.empty()) data = Environment(L"TEMP");
  return WithSlash(WithSlash(data) + "Tallyroll");
}

// On failure the result is empty, the reason goes to problem and the stored folder stays as it
// was. On success problem is set to an empty string.
std::string ResolveProgramFolder(const std::string& explicit_home, std::string* problem) {
  std::string chosen;
  std::string failure;
  ChosenByDefault() = false;
  if (!explicit_home.empty()) {
    chosen = explicit_home;
  } else if (std::string env = Environment(L"TALLYROLL_HOME"); !env.empty()) {
    chosen = env;
  } else {
    // The build folder is used only if a file can be created in it.
    chosen = RunFromBuildFolder() && FolderWritable(ExecutableFolder()) ? ExecutableFolder()
                                                                        : UserDataFolder();
    ChosenByDefault() = true;
  }
  // The result is not needed here: the check that follows also covers a folder that already
  // existed.
  MakeDirectories(chosen);
  if (!IsDirectory(chosen)) {
    failure = "プログラムフォルダ " + WithSlash(chosen) + " を作成できません。";
  } else {
    // Absolute once, so that nothing started later (the update program) depends on the
    // working folder.
    std::error_code ec;
    const std::filesystem::path given(Widen(chosen));
    // Also resolves links, so the owner checks below look at the folder that is then stored. If
    // both conversions fail, the path stays as given.
    std::filesystem::path absolute = std::filesystem::weakly_canonical(given, ec);
    if (ec) absolute = std::filesystem::absolute(given, ec);
    if (!ec) chosen = Narrow(absolute.wstring());
    failure = UntrustedFolderReason(WithSlash(chosen));
    if (failure.empty())
      failure = UntrustedSettingsReason(WithSlash(chosen) + ProgramName() + ".ini");
  }
  if (problem) *problem = failure;
  if (!failure.empty()) return {};
  SetProgramFolder(chosen);
  return ProgramFolder();
}

bool ProgramFolderIsDefault() {
  return ChosenByDefault();
}

// True only when this call put the archive in place; an archive already there gives false, just as
// an error does.
bool SeedShippedArchive(const std::string& folder) {
  const std::string archive = WithSlash(folder) + "loto6.arc";
  if (FileExists(archive)) return false;
  const auto bytes = ReadFileBytes(ShippedDataFolder() + "loto6.arc");
  if (!bytes) return false;
  // The temporary file has the atomic rewrite's name, so a killed copy is removed at a later
  // start like any other.
  static std::mt19937_64 rng(std::random_device{}());
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string tmp = WithSlash(folder) + ".loto6.arc.";
  for (int i = 0; i < 6; ++i) tmp += kChars[rng() % (sizeof kChars - 1)];
  const std::wstring wide_tmp = Widen(tmp);
  HANDLE file = CreateFileW(wide_tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // The data is flushed before the move, so that the final name does not appear ahead of its
  // contents. Comparing the count catches a short write.
  bool ok = WriteFile(file, bytes->data(), static_cast<DWORD>(bytes->size()), &written, nullptr) &&
            written == bytes->size() && FlushFileBuffers(file);
  // Closed whatever happened before, and ahead of the move: the handle shares nothing, so the file
  // could not be renamed or deleted while it is open.
  ok = CloseHandle(file) && ok;
  // Without MOVEFILE_REPLACE_EXISTING the move fails when the name exists, so an archive that
  // appeared meanwhile stays.
  ok = ok && MoveFileExW(wide_tmp.c_str(), Widen(archive).c_str(), MOVEFILE_WRITE_THROUGH);
  // After a successful move the name is gone and this does nothing; otherwise it removes the
  // temporary file.
  DeleteFileW(wide_tmp.c_str());
  return ok;
}

const char* ProgramExtension() {
  return ".exe";
}

// Bare names without the folder, subfolders included, in the order the system lists them. An empty
// list means an empty folder, nullopt one that could not be listed.
std::optional<std::vector<std::string>> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(Widen(WithSlash(folder) + "*").c_str(), &entry);
  // An empty folder still has "." and ".."; no first entry means it cannot be read.
  if (find == INVALID_HANDLE_VALUE) return std::nullopt;
  do {
    std::string name = Narrow(entry.cFileName);
    if (name != "." && name != "..") names.push_back(std::move(name));
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return names;
}

}  // namespace tallyroll
