// No temporary file of a rewrite outlives its program: SIGINT and SIGTERM remove the open ones,
// and the next rewrite of the same file removes those a killed program left beside it.
#include "platform/temporary_files.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/fileio.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// Sorting makes the result comparable with a fixed list, since readdir gives entries in no set
// order. A folder that cannot be opened yields an empty list.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  while (dirent* entry = dir ? ::readdir(dir) : nullptr) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  if (dir) ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TemporaryFiles, ASignalRemovesTheOpenTemporariesAndEndsTheProgramByIt) {
  for (int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    TempHome home;
    ASSERT_TRUE(WriteFileAtomically(home.File("keep.csv"), "the user's file"));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The handlers are installed after the fork, in the child alone, so the test runner keeps
      // its own signal handling.
      RemoveTemporaryFilesOnSignals();
      AtomicFile report, other;
      const bool opened = report.Open(home.File("keep.csv")) && report.Write("half a report") &&
                          other.Open(home.File("other.csv"));
      const char byte = opened ? '1' : '0';
      // The byte goes out only after both Open calls, so the parent's blocking read keeps the
      // signal from arriving before the temporaries exist. A '0' reports that opening or writing
      // failed.
      if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
      // The child never leaves this loop by itself, so no destructor of report or other runs and
      // the clean-up has to come from the signal handling.
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(byte, '1');
    // Three names are keep.csv and one temporary for each open file; other.csv itself does not
    // exist yet.
    EXPECT_EQ(Names(home.path()).size(), 3u) << "the two temporaries are there";
    ASSERT_EQ(::kill(child, signal_number), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFSIGNALED is false for a child that calls exit, so removing the files and exiting normally
    // would not pass.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_EQ(Names(home.path()), std::vector<std::string>{"keep.csv"});
    EXPECT_EQ(ReadFileBytes(home.File("keep.csv")).value_or(""), "the user's file");
  }
}

TEST(TemporaryFiles, ARewriteRemovesTheStaleTemporariesOfItsOwnName) {
  TempHome home;
  const std::time_t hour_ago = std::time(nullptr) - 3600;
  const std::vector<std::string> stale = {".keep.csv.Ab12Cd", ".keep.csv.zzzzzz"};
  // Another file's, not mkstemp's six characters, one of this run, a link.
  const std::vector<std::string> kept = {".other.csv.Ab12Cd", ".keep.csv.Ab12C",
                                         ".keep.csv.Ab12Cd7", ".keep.csv.fresh1"};
  for (const auto* names : {&stale, &kept}) {
    for (const std::string& name : *names) {
      std::FILE* file = CreateFreshFile(home.File(name));
      ASSERT_NE(file, nullptr) << name;
      std::fclose(file);
      // This name also ends in six characters, like the stale ones, but keeps its creation time:
      // its age is what sets it apart.
      if (name == ".keep.csv.fresh1") continue;
      utimbuf times{hour_ago, hour_ago};
      ASSERT_EQ(::utime(home.File(name).c_str(), &times), 0);
    }
  }
  // The link dangles until the rewrite below creates keep.csv.
  ASSERT_EQ(::symlink(home.File("keep.csv").c_str(), home.File(".keep.csv.link12").c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(home.File("keep.csv"), "new"));
  for (const std::string& name : stale) EXPECT_FALSE(NameTaken(home.File(name))) << name;
  for (const std::string& name : kept) EXPECT_TRUE(NameTaken(home.File(name))) << name;
  EXPECT_TRUE(NameTaken(home.File(".keep.csv.link12")));
  EXPECT_EQ(ReadFileBytes(home.File("keep.csv")).value_or(""), "new");
}

}  // namespace
}  // namespace tallyroll
