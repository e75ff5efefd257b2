// Names and folders through the platform layer, in a folder named in kanji as a Japanese
// user's folders are: listing, matching, deleting and creating unique files never convert a
// name on the way, on either system.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/temporary_files.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FolderNames, AFolderNamedInKanjiIsListedMatchedAndEmptied) {
  TempHome home;
  const std::string folder = home.File("抽選履歴");
  ASSERT_TRUE(MakeDirectories(folder + "/第2130回.csv"));  // a folder, not a report
  ASSERT_TRUE(WriteFileAtomically(folder + "/ロト６.csv", "1\r\n"));
  ASSERT_TRUE(WriteFileAtomically(folder + "/memo.txt", "x"));

  const auto names = FolderEntries(folder);
  ASSERT_TRUE(names.has_value());
  EXPECT_EQ(Sorted(*names), Sorted({"第2130回.csv", "ロト６.csv", "memo.txt"}));
  EXPECT_TRUE(AnyFileMatching(folder, "*.csv"));
  EXPECT_FALSE(AnyFileMatching(folder, "第*")) << "a folder is no file";

  EXPECT_EQ(DeleteMatching(folder + "/", "*.csv"), 1);
  EXPECT_FALSE(AnyFileMatching(folder, "*.csv"));
  EXPECT_TRUE(IsDirectory(folder + "/第2130回.csv"));
  EXPECT_TRUE(FileExists(folder + "/memo.txt"));

  EXPECT_FALSE(FolderEntries(home.File("ありません")).has_value());
  EXPECT_FALSE(AnyFileMatching(home.File("ありません"), "*"));
}

TEST(FolderNames, FileNameOfTakesTheLastPartOfAPath) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"/home/ユーザー/loto6.arc", "loto6.arc"},
      {"loto6.arc", "loto6.arc"},
      {"Data/", ""},
      {"", ""},
#ifdef _WIN32
      {"C:\\Users\\田中\\AppData\\Roaming\\Tallyroll\\Tallyroll.ini", "Tallyroll.ini"},
#else
      {"/tmp/a\\b.csv", "a\\b.csv"},  // a backslash is part of a Linux name
#endif
  };
  for (const Case& c : cases) EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
}

TEST(FolderNames, AUniqueFileIsCreatedNewEachTimeWithATemporarysName) {
  TempHome home;
  const std::string prefix = home.File("履歴") + "/loto6.arc.fetch.";
  ASSERT_TRUE(MakeDirectories(home.File("履歴")));
  const std::string first = CreateUniqueFile(prefix);
  const std::string second = CreateUniqueFile(prefix);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  for (const std::string& path : {first, second}) {
    EXPECT_EQ(path.rfind(prefix, 0), 0u) << path;
    EXPECT_TRUE(IsTemporarySuffix(path.substr(prefix.size()))) << path;
    EXPECT_EQ(ReadFileBytes(path), std::string()) << "created empty";
  }
  EXPECT_EQ(CreateUniqueFile(home.File("ありません") + "/x."), "") << "no folder, no file";
}

}  // namespace
}  // namespace tallyroll
