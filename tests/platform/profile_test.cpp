#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/fileio.h"
#include "platform/text.h"
#include "support/cpu_time.h"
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

// A file saved as UTF-8 (with or without a BOM) is read as UTF-8 and written back so; a CP932
// file, and one of ASCII only, stays CP932.
TEST(ProfileTest, AFileIsWrittenBackInTheEncodingItWasReadIn) {
  const std::string name = "山田 太郎";
  struct Case {
    const char* label;
    std::string prefix;
    std::string stored_name;
    bool utf8;
  };
  const std::vector<Case> cases = {
      {"UTF-8", "", name, true},
      {"UTF-8 with BOM", "\xEF\xBB\xBF", name, true},
      {"CP932", "", Utf8ToCp932(name), false},
      {"ASCII", "", "taro", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempHome home;
    const std::string ini = home.File("Tallyroll.ini");
    ASSERT_TRUE(WriteFileAtomically(ini, c.prefix + "[mail]\nname=" + c.stored_name + "\n"));
    EXPECT_EQ(GetProfileText(ini, "mail", "name", ""), c.stored_name == "taro" ? "taro" : name);
    ASSERT_TRUE(WriteProfileText(ini, "mail", "server", "ロト.example"));
    const std::string server = c.utf8 ? "ロト.example" : Utf8ToCp932("ロト.example");
    EXPECT_EQ(*ReadFileBytes(ini),
              c.prefix + "[mail]\r\nname=" + c.stored_name + "\r\nserver=" + server + "\r\n");
    EXPECT_EQ(GetProfileText(ini, "mail", "server", ""), "ロト.example");
  }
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

namespace tallyroll {
namespace {

// Keys are added after the section's last entry (before its trailing blank lines), the first of
// two sections of one name takes the writes, and reads find a key in either.
TEST(ProfileTest, AddedKeysGoAfterTheLastEntryOfTheFirstSection) {
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  ASSERT_TRUE(WriteFileAtomically(ini,
                                  "stray=0\r\n[a]\r\nx=1\r\n; note\r\n\r\n\r\n[b]\r\ny=2\r\n"
                                  "[A]\r\nz=3\r\nX=9\r\n"));
  ASSERT_TRUE(WriteProfileText(ini, "a", "new", "4"));
  ASSERT_TRUE(WriteProfileText(ini, "a", "z", "5"));
  ASSERT_TRUE(WriteProfileText(ini, "A", "x", "6"));
  EXPECT_EQ(*ReadFileBytes(ini),
            "stray=0\r\n[a]\r\nx=6\r\n; note\r\nnew=4\r\nz=5\r\n\r\n\r\n[b]\r\ny=2\r\n"
            "[A]\r\nz=3\r\nX=9\r\n");
  EXPECT_EQ(GetProfileText(ini, "a", "z", ""), "5");  // the first section's, now
  EXPECT_EQ(GetProfileText(ini, "b", "y", ""), "2");
  EXPECT_EQ(GetProfileText(ini, "a", "stray", "none"), "none");  // before any section
}

// A file that is there but cannot be read as settings reads as empty at once and is never
// written over; nor is a file written that could not be read back.
TEST(ProfileTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
#ifdef _WIN32
  // Windows has no FIFOs in the file system; its devices are reserved names in every folder.
  const std::string fifo = home.File("NUL");
#else
  const std::string fifo = ini;
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
#endif
  EXPECT_EQ(ProfileFileStatus(fifo), ReadStatus::kNotRegular);
  EXPECT_EQ(GetProfileText(fifo, "mail", "server", "None"), "None");  // no wait for a writer
  EXPECT_FALSE(WriteProfileText(fifo, "mail", "server", "x"));
  {
    ProfileBatch batch(fifo);
    WriteProfileText(fifo, "mail", "server", "x");
    EXPECT_FALSE(batch.Commit());
  }
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::unlink(ini.c_str()), 0);
#endif

  const std::string big = "[mail]\r\nserver=keep\r\n" + std::string(kMaxProfileBytes, ';');
  ASSERT_TRUE(WriteFileAtomically(ini, big));
  EXPECT_EQ(ProfileFileStatus(ini), ReadStatus::kTooLarge);
  EXPECT_EQ(GetProfileText(ini, "mail", "server", "None"), "None");
  EXPECT_FALSE(WriteProfileText(ini, "mail", "server", "x"));
  EXPECT_EQ(*ReadFileBytes(ini), big);

  ASSERT_TRUE(WriteFileAtomically(ini, "[mail]\r\n"));
  EXPECT_FALSE(WriteProfileText(ini, "mail", "server", std::string(kMaxProfileBytes, 'x')));
  EXPECT_EQ(*ReadFileBytes(ini), "[mail]\r\n");
}

// Reads and writes cost one look-up each: thousands of them on a file of 1 MiB of short lines
// take well under a second (a pass over the file per key took minutes).
TEST(ProfileTest, ReadsAndWritesAreLinearInTheFileSize) {
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  std::string text = "[s]\r\n";
  for (int i = 0; text.size() < kMaxProfileBytes - 64 * 1024; ++i) text += "k=1\r\n";
  ASSERT_TRUE(WriteFileAtomically(ini, text));
  const auto started = ThreadCpuTime();
  {
    ProfileBatch batch(ini);
    for (int i = 0; i < 3000; ++i) {
      const std::string key = "n" + std::to_string(i);
      EXPECT_EQ(GetProfileInteger(ini, "s", key, -1), -1);
      WriteProfileText(ini, "s", key, std::to_string(i));
      WriteProfileText(ini, "t" + std::to_string(i % 7), key, "x");
    }
    EXPECT_TRUE(batch.Commit());
  }
  EXPECT_LT(ThreadCpuTime() - started, std::chrono::seconds(1) * kTimeScale);
  EXPECT_EQ(GetProfileInteger(ini, "s", "n2999", -1), 2999);
  EXPECT_EQ(GetProfileText(ini, "t3", "n3", ""), "x");
}

// Settings compared or carried over in memory never reach the disk, and a batch open around
// them carries on afterwards.
TEST(MemoryProfileTest, ReadsAndWritesStayInMemory) {
  TempHome home;
  const std::string file = home.File("Tallyroll.ini");
  ASSERT_TRUE(WriteFileAtomically(file, Utf8ToCp932("[mail]\r\nname=山田\r\n")));
  {
    ProfileBatch outer(file);
    ASSERT_TRUE(WriteProfileText(file, "option", "Count", "12"));
    {
      MemoryProfile scratch(Utf8ToCp932("[mail]\r\nname=田中\r\n"));
      EXPECT_EQ(GetProfileText(scratch.name(), "mail", "name", ""), "田中");
      ASSERT_TRUE(WriteProfileText(scratch.name(), "mail", "server", "smtp.example.jp"));
      {
        ProfileBatch inner(scratch.name());  // joins the profile in memory
        ASSERT_TRUE(WriteProfileText(scratch.name(), "option", "Base", "3"));
      }
      EXPECT_EQ(Cp932ToUtf8(scratch.Bytes()),
                "[mail]\r\nname=田中\r\nserver=smtp.example.jp\r\n[option]\r\nBase=3\r\n");
      // The real file's batch waits: its pending write is not seen, and nothing is written.
      EXPECT_EQ(GetProfileText(file, "option", "Count", "none"), "none");
    }
    EXPECT_EQ(GetProfileText(file, "option", "Count", "none"), "12");
  }
  EXPECT_EQ(Cp932ToUtf8(*ReadFileBytes(file)), "[mail]\r\nname=山田\r\n[option]\r\nCount=12\r\n");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"Tallyroll.ini"});
}

}  // namespace
}  // namespace tallyroll
