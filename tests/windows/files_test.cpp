// The Windows file layer: an atomic rewrite replaces the file whole or not at all, even while a
// reader has it open, and the folder lock keeps a second writer out.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "platform/fileio.h"
#include "platform/folder_lock.h"
#include "platform/windows/wide.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

using windows::Widen;

// The names in a folder besides the ones given.
std::vector<std::string> OtherNames(const std::string& folder, std::vector<std::string> known) {
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(Widen(folder)))) {
    const std::string name = windows::Narrow(entry.path().filename().wstring());
    if (std::find(known.begin(), known.end(), name) == known.end()) names.push_back(name);
  }
  return names;
}

HANDLE OpenForReading(const std::string& path, DWORD share) {
  return CreateFileW(Widen(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
}

TEST(WindowsFiles, AnAtomicRewriteReplacesTheFileWhole) {
  TempHome home;
  const std::string path = home.File("Tallyroll.ini");
  ASSERT_TRUE(WriteFileAtomically(path, "old\r\n"));
  ASSERT_TRUE(WriteFileAtomically(path, std::string(300000, 'x')));
  EXPECT_EQ(ReadFileBytes(path), std::string(300000, 'x'));
  // A reader that lets others delete the name (as the program's own reads do) does not stand in
  // the way; it goes on reading the old file.
  HANDLE reader = OpenForReading(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(WriteFileAtomically(path, "new"));
  CloseHandle(reader);
  EXPECT_EQ(ReadFileBytes(path), "new");
  EXPECT_EQ(OtherNames(home.path(), {"Tallyroll.ini"}), std::vector<std::string>{});
}

TEST(WindowsFiles, AFailedRewriteLeavesTheFileAndNoTemporaryFile) {
  TempHome home;
  const std::string path = home.File("loto6.arc");
  ASSERT_TRUE(WriteFileAtomically(path, "kept"));
  // A write that fails half-way.
  SetWriteFailureAfter(2);
  EXPECT_FALSE(WriteFileAtomically(path, "replacement"));
  SetWriteFailureAfter(-1);
  EXPECT_EQ(ReadFileBytes(path), "kept");
  // A reader that forbids deleting the name: the rename cannot happen, the file stays.
  HANDLE reader = OpenForReading(path, FILE_SHARE_READ);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(WriteFileAtomically(path, "replacement"));
  CloseHandle(reader);
  EXPECT_EQ(ReadFileBytes(path), "kept");
  EXPECT_EQ(OtherNames(home.path(), {"loto6.arc"}), std::vector<std::string>{});
}

TEST(WindowsFiles, ReadsRegularFilesOnly) {
  TempHome home;
  EXPECT_EQ(ReadRegularFile(home.File("none")).status, ReadStatus::kMissing);
  EXPECT_EQ(ReadRegularFile(home.File("none/deeper")).status, ReadStatus::kMissing);
  ASSERT_TRUE(MakeDirectories(home.File("Data")));
  EXPECT_EQ(ReadRegularFile(home.File("Data")).status, ReadStatus::kNotRegular);
  EXPECT_EQ(ReadRegularFile("NUL").status, ReadStatus::kNotRegular);
  ASSERT_TRUE(WriteFileAtomically(home.File("big"), std::string(100, 'b')));
  EXPECT_EQ(ReadRegularFile(home.File("big"), 99).status, ReadStatus::kTooLarge);
  EXPECT_EQ(ReadRegularFile(home.File("big"), 100).bytes, std::string(100, 'b'));
}

TEST(WindowsFiles, AFreshFileIsCreatedInTheNamesPlace) {
  TempHome home;
  ASSERT_TRUE(WriteFileAtomically(home.File("report.txt"), "old report"));
  std::FILE* file = CreateFreshFile(home.File("report.txt"));
  ASSERT_NE(file, nullptr);
  // Binary: line ends are written as they are.
  std::fputs("a\nb\r\n", file);
  std::fclose(file);
  EXPECT_EQ(ReadFileBytes(home.File("report.txt")), "a\nb\r\n");
}

// Paths are UTF-8 in the program and UTF-16 for Windows: a Japanese folder name works as on
// Linux (the ANSI functions would take it for another code page).
TEST(WindowsFiles, JapaneseNamesAreNamesLikeAnyOther) {
  TempHome home;
  const std::string folder = home.File("当選データ");
  ASSERT_TRUE(MakeDirectories(folder + "/第2131回"));
  const std::string path = folder + "/第2131回/予想.txt";
  ASSERT_TRUE(WriteFileAtomically(path, "ロト６"));
  EXPECT_EQ(ReadFileBytes(path), "ロト６");
  EXPECT_TRUE(IsRegularFile(path));
  EXPECT_TRUE(SameFile(path, folder + "\\第2131回\\予想.txt"));
  FolderLock lock;
  EXPECT_TRUE(lock.Take(folder, FolderLock::Mode::kExclusive)) << lock.message();
  EXPECT_TRUE(RemoveFile(path));
  EXPECT_FALSE(FileExists(path));
}

TEST(WindowsFolderLock, AWriterExcludesEveryOtherUserAndReadersShare) {
  using Mode = FolderLock::Mode;
  TempHome home;
  {
    FolderLock writer;
    ASSERT_TRUE(writer.Take(home.path(), Mode::kExclusive)) << writer.message();
    for (Mode mode : {Mode::kExclusive, Mode::kShared}) {
      FolderLock second;
      EXPECT_FALSE(second.Take(home.path(), mode));
      EXPECT_FALSE(second.held());
      EXPECT_EQ(second.message(), FolderInUseMessage(home.path()));
    }
  }
  FolderLock reader1, reader2, writer;
  ASSERT_TRUE(reader1.Take(home.path(), Mode::kShared)) << reader1.message();
  ASSERT_TRUE(reader2.Take(home.path(), Mode::kShared)) << reader2.message();
  EXPECT_FALSE(writer.Take(home.path(), Mode::kExclusive));
  reader1.Release();
  reader2.Release();
  EXPECT_TRUE(writer.Take(home.path(), Mode::kExclusive)) << writer.message();
}

TEST(WindowsFolderLock, StaleTemporaryFilesGoAtStart) {
  TempHome home;
  ASSERT_TRUE(WriteFileAtomically(home.File(".loto6.arc.Ab12Cd"), "killed rewrite"));
  ASSERT_TRUE(WriteFileAtomically(home.File(".notours.Ab12Cd"), "someone else's"));
  EXPECT_EQ(RemoveStaleTemporaryFiles(home.path(), std::time(nullptr) + 10), 1);
  EXPECT_FALSE(FileExists(home.File(".loto6.arc.Ab12Cd")));
  EXPECT_TRUE(FileExists(home.File(".notours.Ab12Cd")));
}

}  // namespace
}  // namespace tallyroll
