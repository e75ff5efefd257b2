#include "files/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/fileio.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

std::string StampOf(int n) {
  std::string b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((static_cast<unsigned>(n) >> (8 * i)) & 255);
  return b;
}

TEST(FileNamesTest, ProgramFiles) {
  TempHome home;
  EXPECT_EQ(ProgramFilePath(kFileArchive), home.File("loto6.arc"));
  EXPECT_EQ(ProgramFilePath(kFileSettings), home.File("Tallyroll.ini"));
#ifdef _WIN32
  EXPECT_EQ(ProgramFilePath(kFileVersionedProgram), home.File("Tallyroll_1_0_6_0.exe"));
#else
  EXPECT_EQ(ProgramFilePath(kFileVersionedProgram), home.File("Tallyroll_1_0_6_0"));
#endif
  EXPECT_EQ(ProgramFilePath(kFileCellLines), home.File("download.txt"));
  std::string temp = ProgramFilePath(kFileTempName);
  EXPECT_EQ(temp.rfind(home.path(), 0), 0u);
  EXPECT_FALSE(FileExists(temp));
  EXPECT_EQ(ProgramFilePath(5), "");
}

TEST(FileNamesTest, ReportNames) {
  TempHome home;
  ReportKey key;
  key.count = 340;
  key.range = 52;
  key.draw_count = 500;
  EXPECT_EQ(*ReportFilePath(kReportPastWinning, key), home.File("Data/52_0_0_340.csv"));
  key.extra = 6;
  EXPECT_EQ(*ReportFilePath(kReportConsecutive, key), home.File("Data/ren52_0_0_6_340.csv"));
  // Positions 1, 2 and 43.
  key.order = 1;
  key.signature_high = 1024;
  key.signature_low = 196608;
  EXPECT_EQ(*ReportFilePath(kReportBestSelection, key),
            home.File("Data/52_0_1_1024_196608_340.csv"));
  key.signature_high = 0;
  key.signature_low = -1;  // positions 1..32
  EXPECT_EQ(*ReportFilePath(kReportBestDeletion, key), home.File("Data/del52_0_1_0_-1_340.csv"));
  EXPECT_FALSE(ReportFilePath(999, key).has_value());
}

TEST(FileNamesTest, StampRuleKeepsOrDeletesReports) {
  TempHome home;
  ReportKey key;
  key.draw_count = 500;
  // First report ever: the folder and the stamp appear, nothing is deleted.
  ReportFilePath(kReportPastWinning, key);
  EXPECT_EQ(*ReadFileBytes(home.File("Data/rowvalue.bin")), StampOf(500));
  WriteFileAtomically(home.File("Data/a.csv"), "x");
  WriteFileAtomically(home.File("Data/keep.txt"), "x");
  // Same N: all reports stay.
  ReportFilePath(kReportPastWinning, key);
  EXPECT_TRUE(FileExists(home.File("Data/a.csv")));
  // N grew: every *.csv goes, other files stay, the stamp holds the new N.
  key.draw_count = 502;
  ReportFilePath(kReportPastWinning, key);
  EXPECT_FALSE(FileExists(home.File("Data/a.csv")));
  EXPECT_TRUE(FileExists(home.File("Data/keep.txt")));
  EXPECT_EQ(*ReadFileBytes(home.File("Data/rowvalue.bin")), StampOf(502));
  // A short stamp counts as a different N.
  WriteFileAtomically(home.File("Data/rowvalue.bin"), "ab");
  WriteFileAtomically(home.File("Data/b.csv"), "x");
  ReportFilePath(kReportPastWinning, key);
  EXPECT_FALSE(FileExists(home.File("Data/b.csv")));
  EXPECT_EQ(*ReadFileBytes(home.File("Data/rowvalue.bin")), StampOf(502));
  // No draws loaded: the stamp is left alone.
  key.draw_count = 0;
  WriteFileAtomically(home.File("Data/c.csv"), "x");
  ReportFilePath(kReportPastWinning, key);
  EXPECT_TRUE(FileExists(home.File("Data/c.csv")));
}

TEST(FileNamesTest, DeleteWorkFilesKeepsTheStamp) {
  TempHome home;
  PrepareWorkFolder(10);
  WriteFileAtomically(home.File("Data/a.csv"), "x");
  WriteFileAtomically(home.File("Data/keep.txt"), "x");
  DeleteWorkFiles();
  EXPECT_FALSE(FileExists(home.File("Data/a.csv")));
  EXPECT_TRUE(FileExists(home.File("Data/keep.txt")));
  EXPECT_TRUE(FileExists(home.File("Data/rowvalue.bin")));
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

// The stamp is put in place by a rename: a link standing at its name (dangling, or to a file
// elsewhere) is replaced, never written through.
TEST(FileNamesTest, TheStampIsNeverWrittenThroughALink) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows that a user does not have";
#else
  TempHome home;
  char pattern[] = "/tmp/tallyroll-outside-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string outside = pattern;
  ASSERT_TRUE(WriteFileAtomically(outside + "/existing", "keep"));
  ASSERT_TRUE(MakeDirectories(home.File("Data")));
  for (const std::string& target : {outside + "/dangling", outside + "/existing"}) {
    std::filesystem::remove(home.File("Data/rowvalue.bin"));
    std::filesystem::create_symlink(target, home.File("Data/rowvalue.bin"));
    PrepareWorkFolder(500);
    EXPECT_TRUE(IsRegularFileNoFollow(home.File("Data/rowvalue.bin")));
    EXPECT_EQ(*ReadFileBytes(home.File("Data/rowvalue.bin")), StampOf(500));
  }
  EXPECT_FALSE(FileExists(outside + "/dangling"));
  EXPECT_EQ(*ReadFileBytes(outside + "/existing"), "keep");
  std::filesystem::remove_all(outside);
#endif
}

// A stamp that is there but cannot be read (here a FIFO, which must not hold the start either)
// counts as another history: the reports go and the stamp is written anew.
TEST(FileNamesTest, AStampThatCannotBeReadCountsAsAnotherHistory) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no FIFOs in the file system";
#else
  TempHome home;
  ASSERT_TRUE(MakeDirectories(home.File("Data")));
  ASSERT_EQ(::mkfifo(home.File("Data/rowvalue.bin").c_str(), 0644), 0);
  ASSERT_TRUE(WriteFileAtomically(home.File("Data/a.csv"), "x"));
  PrepareWorkFolder(500);
  EXPECT_FALSE(FileExists(home.File("Data/a.csv")));
  EXPECT_TRUE(IsRegularFileNoFollow(home.File("Data/rowvalue.bin")));
  EXPECT_EQ(*ReadFileBytes(home.File("Data/rowvalue.bin")), StampOf(500));
#endif
}

}  // namespace
}  // namespace tallyroll
