// The file layer's guarantees: reads take regular files only and never wait on one; writes
// create their files at their own names and never through a link found there.
#include "platform/fileio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "support/cpu_time.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

TEST(FileIo, ReadsRegularFilesOnlyAndNeverWait) {
  TempHome home;
  ASSERT_EQ(::mkfifo(home.File("fifo").c_str(), 0644), 0);
  ASSERT_TRUE(MakeDirectories(home.File("folder")));
  ASSERT_TRUE(WriteFileAtomically(home.File("file"), "12345"));
  struct Case {
    std::string path;
    std::size_t cap;
    ReadStatus status;
  };
  const Case cases[] = {
      {home.File("fifo"), kNoSizeLimit, ReadStatus::kNotRegular},
      {"/dev/zero", kNoSizeLimit, ReadStatus::kNotRegular},
      {home.File("folder"), kNoSizeLimit, ReadStatus::kNotRegular},
      {home.File("missing"), kNoSizeLimit, ReadStatus::kMissing},
      {home.File("file"), 4, ReadStatus::kTooLarge},
      {home.File("file"), 5, ReadStatus::kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto started = std::chrono::steady_clock::now();
    const FileRead read = ReadRegularFile(c.path, c.cap);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1) * kTimeScale);
    EXPECT_EQ(read.status, c.status);
  }
  EXPECT_EQ(ReadRegularFile(home.File("file")).bytes, "12345");
  EXPECT_EQ(ReadFailureText(ReadStatus::kNotRegular), "通常のファイルではありません");
}

// Each way of writing, against a dangling link and a link to an existing file elsewhere: the
// name ends up holding a regular file with the new bytes, and nothing outside changes.
TEST(FileIo, WritesNeverFollowALinkAtTheName) {
  TempHome home;
  char pattern[] = "/tmp/tallyroll-outside-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string outside = pattern;
  ASSERT_TRUE(WriteFileAtomically(outside + "/existing", "keep"));
  const std::string name = home.File("target");
  auto atomic = [&] { return WriteFileAtomically(name, "new"); };
  auto pieces = [&] {
    AtomicFile file;
    return file.Open(name) && file.Write("ne") && file.Write("w") && file.Commit();
  };
  auto fresh = [&] {
    std::FILE* file = CreateFreshFile(name);
    if (!file) return false;
    const bool written = std::fputs("new", file) >= 0;
    return std::fclose(file) == 0 && written;
  };
  for (const auto& write : {std::function<bool()>(atomic), std::function<bool()>(pieces),
                            std::function<bool()>(fresh)}) {
    for (const std::string& target : {outside + "/dangling", outside + "/existing"}) {
      SCOPED_TRACE(target);
      std::filesystem::remove(name);
      std::filesystem::create_symlink(target, name);
      ASSERT_TRUE(write());
      EXPECT_TRUE(IsRegularFileNoFollow(name));
      EXPECT_EQ(ReadFileBytes(name).value_or(""), "new");
    }
  }
  EXPECT_FALSE(FileExists(outside + "/dangling"));
  EXPECT_EQ(ReadFileBytes(outside + "/existing").value_or(""), "keep");
  std::filesystem::remove_all(outside);
}

// A file written in pieces and not committed leaves neither the target nor a temporary file.
TEST(FileIo, AnUncommittedFileLeavesNothing) {
  TempHome home;
  ASSERT_TRUE(WriteFileAtomically(home.File("report.csv"), "old"));
  {
    AtomicFile file;
    ASSERT_TRUE(file.Open(home.File("report.csv")));
    file.Write("partial");
  }
  EXPECT_EQ(ReadFileBytes(home.File("report.csv")).value_or(""), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path()),
                          std::filesystem::directory_iterator()),
            1);
}

std::size_t Entries(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                std::filesystem::directory_iterator()));
}

// A finished file goes only over a regular file, a link or nothing: a FIFO, a folder or a
// device at the name is refused, stays what it was, and no temporary file is left beside it.
// (As root, a node of /dev/full's kind stands in for the real one.)
TEST(FileIo, AFinishedFileReplacesNoSpecialFile) {
  TempHome home;
  std::vector<std::string> names = {home.File("fifo"), home.File("folder")};
  ASSERT_EQ(::mkfifo(names[0].c_str(), 0644), 0);
  ASSERT_TRUE(MakeDirectories(names[1]));
  if (::geteuid() == 0) {
    names.push_back(home.File("full"));
    ASSERT_EQ(::mknod(names[2].c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    struct stat before {};
    ASSERT_EQ(::lstat(name.c_str(), &before), 0);
    EXPECT_FALSE(ReplaceableName(name));
    EXPECT_EQ(WriteRefusalNote(name), " (通常のファイルではありません)");
    EXPECT_FALSE(WriteFileAtomically(name, "report"));
    AtomicFile file;
    EXPECT_FALSE(file.Open(name));
    struct stat after {};
    ASSERT_EQ(::lstat(name.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
  }
  EXPECT_EQ(Entries(home.path()), names.size());

  // A FIFO that takes the name while the file is being written is not replaced either.
  const std::string late = home.File("late.csv");
  AtomicFile file;
  ASSERT_TRUE(file.Open(late));
  ASSERT_TRUE(file.Write("report"));
  ASSERT_EQ(::mkfifo(late.c_str(), 0644), 0);
  EXPECT_FALSE(file.Commit());
  EXPECT_FALSE(IsRegularFileNoFollow(late));
  EXPECT_EQ(Entries(home.path()), names.size() + 1);

  // A failure at a name that may be written gives no such reason.
  ASSERT_TRUE(WriteFileAtomically(home.File("mine.csv"), "x"));
  EXPECT_EQ(WriteRefusalNote(home.File("mine.csv")), "");
  EXPECT_EQ(WriteRefusalNote(home.File("new.csv")), "");
}

// Whether a file named in the settings can be read is told at once, whatever stands there.
TEST(FileIo, ChecksARegularFileWithoutWaiting) {
  TempHome home;
  ASSERT_EQ(::mkfifo(home.File("fifo").c_str(), 0644), 0);
  ASSERT_TRUE(WriteFileAtomically(home.File("file"), "x"));
  std::filesystem::create_symlink(home.File("file"), home.File("link"));
  EXPECT_EQ(CheckRegularFile(home.File("fifo")), ReadStatus::kNotRegular);
  EXPECT_EQ(CheckRegularFile(home.path()), ReadStatus::kNotRegular);
  EXPECT_EQ(CheckRegularFile("/dev/null"), ReadStatus::kNotRegular);
  EXPECT_EQ(CheckRegularFile(home.File("missing")), ReadStatus::kMissing);
  EXPECT_EQ(CheckRegularFile(home.File("file")), ReadStatus::kOk);
  EXPECT_EQ(CheckRegularFile(home.File("link")), ReadStatus::kOk);
}

}  // namespace
}  // namespace tallyroll
