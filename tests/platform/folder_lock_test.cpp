// One owner per program folder: the lock keeps a second writer out, read-only users share it,
// stale temporary files of killed rewrites go at start, the folder is made absolute, and the
// shipped archive is copied in only where none is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "platform/fileio.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "support/temp_home.h"
#include "support/unprivileged.h"

namespace tallyroll {
namespace {

using Mode = FolderLock::Mode;

// All locks here belong to one process, so exclusion has to hold between two FolderLock objects,
// not just between two programs.
TEST(FolderLock, AWriterExcludesEveryOtherUserAndReadersShare) {
  TempHome home;
  {
    FolderLock writer;
    ASSERT_TRUE(writer.Take(home.path(), Mode::kExclusive)) << writer.message();
    for (Mode mode : {Mode::kExclusive, Mode::kShared}) {
      FolderLock second;
      // A refused Take leaves the object without a lock and with the in-use text, in either mode,
      // while the first writer is in scope.
      EXPECT_FALSE(second.Take(home.path(), mode));
      EXPECT_FALSE(second.held());
      EXPECT_EQ(second.message(), FolderInUseMessage(home.path()));
    }
  }
  // Released with its owner: now two readers at once, and no writer beside them.
  FolderLock reader1, reader2, writer;
  ASSERT_TRUE(reader1.Take(home.path(), Mode::kShared)) << reader1.message();
  ASSERT_TRUE(reader2.Take(home.path(), Mode::kShared)) << reader2.message();
  // This refused object is used again below: once both readers have released, the same Take
  // succeeds, so a failed attempt must leave nothing behind in it.
  EXPECT_FALSE(writer.Take(home.path(), Mode::kExclusive));
  reader1.Release();
  reader2.Release();
  EXPECT_TRUE(writer.Take(home.path(), Mode::kExclusive)) << writer.message();
}

TEST(FolderLock, ALinkAtTheLockFileIsNotFollowed) {
  TempHome home;
  const std::string outside = home.File("outside");
  // The link dangles on purpose. An open that followed it and created the file would make
  // "outside" appear, which the last check would catch.
  ASSERT_EQ(::symlink(outside.c_str(), home.File(kLockFileName).c_str()), 0);
  FolderLock lock;
  EXPECT_FALSE(lock.Take(home.path(), Mode::kExclusive));
  EXPECT_NE(lock.message().find(kLockFileName), std::string::npos) << lock.message();
  EXPECT_FALSE(FileExists(outside));
}

TEST(FolderLock, AFolderThatCannotBeWrittenStillStarts) {
  TempHome home;
  // Without write permission no lock file can be created here. Root passes over mode bits, so the
  // Take below has to run as an ordinary user.
  ASSERT_EQ(::chmod(home.path().c_str(), 0555), 0);
  FolderLock lock;
  {
    AsOrdinaryUser user;
    EXPECT_TRUE(lock.Take(home.path(), Mode::kExclusive)) << lock.message();
  }
  // Take succeeded, yet no lock protects the folder. unlocked() is what tells this start from one
  // that really owns the lock.
  EXPECT_TRUE(lock.unlocked());
  ::chmod(home.path().c_str(), 0755);
}

// A lock file left by another user (root with umask 077) in a folder this user can write: the
// lock is refused with the file and the way out, never skipped.
TEST(FolderLock, ALockFileThatCannotBeOpenedInAWritableFolderIsRefused) {
  TempHome home;
  const std::string lock_file = home.File(kLockFileName);
  FolderLock holder;
  // The holder creates the lock file and keeps its lock throughout, so going on without a lock
  // here would put two users in one folder.
  ASSERT_TRUE(holder.Take(home.path(), Mode::kExclusive)) << holder.message();
  // The folder must be writable for the ordinary user; otherwise this would be the read-only case
  // above, where starting without a lock is allowed.
  OpenToEveryone(home.path());
  ASSERT_EQ(::chmod(lock_file.c_str(), 0), 0);
  for (Mode mode : {Mode::kExclusive, Mode::kShared}) {
    FolderLock lock;
    {
      AsOrdinaryUser user;
      EXPECT_FALSE(lock.Take(home.path(), mode));
    }
    // Both flags are false: this is a refusal, neither a lock held nor a start without one.
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(lock.unlocked());
    EXPECT_NE(lock.message().find(lock_file), std::string::npos) << lock.message();
    EXPECT_NE(lock.message().find("rm " + lock_file), std::string::npos) << lock.message();
  }
}

// Sets access and modification time alike. ASSERT needs a void function, and a failure here leaves
// only this helper, not the calling test.
void Age(const std::string& path, std::time_t when) {
  utimbuf times{when, when};
  ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}

TEST(FolderLock, StaleTemporariesOlderThanTheLockGoTheRestStays) {
  TempHome home;
  MakeDirectories(home.File("Data"));
  const std::time_t hour_ago = std::time(nullptr) - 3600;
  // Two shapes count: a dot, a known file name, a dot and six characters, or the fetch prefix
  // followed by six characters. Both the folder itself and Data are searched.
  const std::vector<std::string> stale = {".loto6.arc.Ab12Cd", ".Tallyroll.ini.x9Y8z7",
                                          "loto6.arc.fetch.Zx81Qp", "Data/.rowvalue.bin.Qw3Er4",
                                          "Data/.report.csv.A1b2C3"};
  // Not temporaries of ours, a fresh one (a rewrite of another moment), a folder, a link.
  const std::vector<std::string> kept = {"loto6.arc",
                                         ".loto6.arc.new",
                                         ".bashrc.Ab12Cd",
                                         "notes.Tallyroll.ini.abcdef",
                                         "loto6.arc.fetch.",
                                         "loto6.arc.fetch.notes.txt",
                                         ".Tallyroll.ini.fresh1"};
  for (const std::string& name : stale) ASSERT_TRUE(WriteFileAtomically(home.File(name), "x"));
  for (const std::string& name : kept) ASSERT_TRUE(WriteFileAtomically(home.File(name), "x"));
  // The folder and the link below also carry six-character suffixes, so their names alone would
  // make them candidates.
  ASSERT_TRUE(MakeDirectories(home.File(".loto6.arc.dir123")));
  ASSERT_TRUE(WriteFileAtomically(home.File("target"), "keep"));
  ASSERT_EQ(::symlink(home.File("target").c_str(), home.File(".loto6.arc.link12").c_str()), 0);
  for (const std::string& name : stale) Age(home.File(name), hour_ago);
  for (const std::string& name : kept) {
    if (name != ".Tallyroll.ini.fresh1") Age(home.File(name), hour_ago);
  }
  // Aged like the stale files, so that being recent cannot be the reason the folder stays.
  Age(home.File(".loto6.arc.dir123"), hour_ago);

  // The limit is 60 seconds ago: files set back 3600 seconds fall before it, the one just written
  // does not. Five is the whole stale list, three in the folder and two in Data.
  EXPECT_EQ(RemoveStaleTemporaryFiles(home.path(), std::time(nullptr) - 60), 5);
  for (const std::string& name : stale) EXPECT_FALSE(FileExists(home.File(name))) << name;
  for (const std::string& name : kept) EXPECT_TRUE(FileExists(home.File(name))) << name;
  EXPECT_TRUE(IsDirectory(home.File(".loto6.arc.dir123")));
  EXPECT_EQ(ReadFileBytes(home.File("target")).value_or(""), "keep");
}

TEST(ProgramFolder, ARelativeHomeBecomesAbsoluteOnce) {
  TempHome home;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(home.path());
  // "sub" is never created, so the ".." has to be resolved in the path text and not by walking the
  // disk.
  const std::string chosen = ResolveProgramFolder("sub/../relative-home");
  // Going back before the checks shows that the result no longer depends on the current directory.
  std::filesystem::current_path(before);
  EXPECT_EQ(chosen, home.path() + "relative-home/");
  // The choice is kept for the whole process: ProgramFolder() returns it without being given the
  // path again.
  EXPECT_EQ(ProgramFolder(), chosen);
  EXPECT_TRUE(IsDirectory(chosen));
  EXPECT_FALSE(ProgramFolderIsDefault());
}

TEST(ProgramFolder, TheShippedArchiveSeedsOnlyAFolderWithoutOne) {
  const std::string shipped = ShippedDataFolder() + "loto6.arc";
  if (!FileExists(shipped)) GTEST_SKIP() << "no shipped archive at " << shipped;
  TempHome home;
  EXPECT_TRUE(SeedShippedArchive(home.path()));
  EXPECT_EQ(ReadFileBytes(home.File("loto6.arc")), ReadFileBytes(shipped));
  // Different bytes stand in for a user's archive, so a second seeding that copied anyway would
  // show in the content and not only in the return value.
  ASSERT_TRUE(WriteFileAtomically(home.File("loto6.arc"), "the user's own draws"));
  EXPECT_FALSE(SeedShippedArchive(home.path()));
  EXPECT_EQ(ReadFileBytes(home.File("loto6.arc")).value_or(""), "the user's own draws");
}

}  // namespace
}  // namespace tallyroll
