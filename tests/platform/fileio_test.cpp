// The file layer's guarantees: reads take regular files only and never wait on one; writes
// create their files at their own names and never through a link found there.
#include "platform/fileio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
}  // namespace tallyroll
