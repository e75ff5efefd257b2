#include "platform/profile.h"

#include <gtest/gtest.h>

#include "platform/fileio.h"
#include "platform/text.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

TEST(ProfileTest, MissingFileSectionOrKeyGivesTheFallback) {
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  EXPECT_EQ(GetProfileText(ini, "mail", "server", "None"), "None");
  EXPECT_EQ(GetProfileInteger(ini, "option", "Optimize", -32768), -32768);
  EXPECT_FALSE(FileExists(ini));  // reads never create the file
  ASSERT_TRUE(WriteProfileText(ini, "mail", "server", "smtp.example.jp"));
  EXPECT_EQ(GetProfileText(ini, "mail", "name", "None"), "None");
  EXPECT_EQ(GetProfileText(ini, "other", "server", "None"), "None");
}

TEST(ProfileTest, WritesReplaceInPlaceAppendAndIgnoreCase) {
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  ASSERT_TRUE(WriteProfileText(ini, "mail", "server", "a"));
  ASSERT_TRUE(WriteProfileText(ini, "option", "Optimize", "1"));
  ASSERT_TRUE(WriteProfileText(ini, "mail", "name", "山田"));
  ASSERT_TRUE(WriteProfileText(ini, "MAIL", "SERVER", "b"));
  EXPECT_EQ(*ReadFileBytes(ini),
            "[mail]\r\nserver=b\r\nname=" + Utf8ToCp932("山田") + "\r\n[option]\r\nOptimize=1\r\n");
  EXPECT_EQ(GetProfileText(ini, "Mail", "Name", ""), "山田");
  EXPECT_EQ(GetProfileInteger(ini, "OPTION", "optimize", 0), 1);
}

TEST(ProfileTest, IntegerReadTakesTheLeadingNumberAndTextIsCut) {
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  ASSERT_TRUE(WriteProfileText(ini, "s", "n", "12abc"));
  ASSERT_TRUE(WriteProfileText(ini, "s", "z", "abc"));
  ASSERT_TRUE(WriteProfileText(ini, "s", "empty", ""));
  ASSERT_TRUE(WriteProfileText(ini, "s", "long", std::string(2000, 'x')));
  EXPECT_EQ(GetProfileInteger(ini, "s", "n", -1), 12);
  EXPECT_EQ(GetProfileInteger(ini, "s", "z", -1), 0);
  EXPECT_EQ(GetProfileText(ini, "s", "empty", "None"), "");
  EXPECT_EQ(GetProfileText(ini, "s", "long", "", 1024).size(), 1023u);
}

TEST(ProfileTest, AFailedWriteLeavesTheOldFile) {
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  ASSERT_TRUE(WriteProfileText(ini, "mail", "server", "old"));
  const std::string before = *ReadFileBytes(ini);
  SetWriteFailureAfter(5);
  EXPECT_FALSE(WriteProfileText(ini, "mail", "server", "new value"));
  SetWriteFailureAfter(-1);
  EXPECT_EQ(*ReadFileBytes(ini), before);
}

}  // namespace
}  // namespace tallyroll

namespace tallyroll {
namespace {

TEST(ProfileTest, ABatchWritesTheFileOnceAtTheEnd) {
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  ASSERT_TRUE(WriteProfileText(ini, "mail", "server", "old"));
  {
    ProfileBatch batch(ini);
    ProfileBatch inner(ini);  // joins the outer batch
    for (int i = 1; i <= 43; ++i) {
      WriteProfileText(ini, "expectation", "select" + std::to_string(i), "1");
    }
    WriteProfileText(ini, "mail", "server", "new");
    // Reads see the collected writes; the file on disk is still the old one.
    EXPECT_EQ(GetProfileText(ini, "mail", "server", ""), "new");
    EXPECT_EQ(GetProfileText(ini, "expectation", "select43", ""), "1");
    EXPECT_EQ(*ReadFileBytes(ini), "[mail]\r\nserver=old\r\n");
  }
  EXPECT_EQ(GetProfileText(ini, "mail", "server", ""), "new");
  EXPECT_EQ(GetProfileInteger(ini, "expectation", "select7", 0), 1);
  // A batch whose single write fails leaves the old file whole.
  const std::string before = *ReadFileBytes(ini);
  ProfileBatch batch(ini);
  WriteProfileText(ini, "mail", "server", "newer");
  SetWriteFailureAfter(3);
  EXPECT_FALSE(batch.Commit());
  SetWriteFailureAfter(-1);
  EXPECT_EQ(*ReadFileBytes(ini), before);
}

}  // namespace
}  // namespace tallyroll
