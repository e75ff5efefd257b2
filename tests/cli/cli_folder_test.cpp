// tallyroll-cli and its program folder: one writer at a time, the stale temporaries of killed
// rewrites removed at start, failures reported on standard error with a non-zero exit.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/fileio.h"
#include "platform/folder_lock.h"
#include "platform/profile.h"
#include "support/folder_watch.h"
#include "support/http_server.h"
#include "support/run_command.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// The history as a CSV file in the source tree, used as input for import, the command that writes
// to the folder.
const std::string kShippedCsv = std::string(TALLYROLL_SOURCE_DIR) + "/data/loto6-history.csv";

// Runs the program on the test's folder with a fixed clock; `in` becomes its standard input, which
// matters only to the script command.
CommandResult Cli(const TempHome& home, std::vector<std::string> args, const std::string& in = {}) {
  args.insert(args.begin(), {"--home", home.path(), "--now", "2026-12-18T12:00:07"});
  return RunCommand(CliPath(), args, in);
}

TEST(CliFolder, ASecondProgramOnTheFolderIsTurnedAwayAndWritesNothing) {
  TempHome home;
  home.InstallShippedArchive();
  // Compared byte for byte after the refused commands, since a refused import must leave the
  // archive as it was.
  const std::string before = *ReadFileBytes(home.File("loto6.arc"));
  FolderLock window;  // what a running window holds
  ASSERT_TRUE(window.Take(home.path(), FolderLock::Mode::kExclusive)) << window.message();
  // One command that writes, one that only reads and one that drives the window: an exclusive lock
  // turns away all three.
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"import", kShippedCsv}, {"draws"}, {"script", "-"}}) {
    CommandResult r = Cli(home, command, "end ok\n");
    EXPECT_EQ(r.exit_code, 1) << command[0];
    EXPECT_NE(r.err.find(FolderInUseMessage(home.path())), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << command[0];
  }
  EXPECT_EQ(*ReadFileBytes(home.File("loto6.arc")), before);
  EXPECT_FALSE(FileExists(home.File("Tallyroll.ini")));

  // Read-only commands share the folder with each other, never with a writer.
  window.Release();
  FolderLock reader;
  ASSERT_TRUE(reader.Take(home.path(), FolderLock::Mode::kShared)) << reader.message();
  EXPECT_EQ(Cli(home, {"draws"}).exit_code, 0);
  EXPECT_EQ(Cli(home, {"export"}).exit_code, 0);
  // The exit code is left open here, because these commands can fail for reasons of their own,
  // such as check without a ticket file. Only the message about the folder being in use would be
  // wrong.
  for (const char* reader_command : {"check", "verify", "hits"}) {
    CommandResult r = Cli(home, {reader_command});
    EXPECT_EQ(r.err.find(FolderInUseMessage(home.path())), std::string::npos)
        << reader_command << ": " << r.err;
  }
  // Import needs the folder to itself, so one shared holder is enough to refuse it; the same
  // command succeeds once the reader lets go.
  EXPECT_EQ(Cli(home, {"import", kShippedCsv}).exit_code, 1);
  reader.Release();
  EXPECT_EQ(Cli(home, {"import", kShippedCsv}).exit_code, 0);
}

// A command that changes nothing writes nothing: no settings file, no scratch file anywhere.
TEST(CliFolder, CommandsThatChangeNothingWriteNothing) {
  TempHome home;
  home.InstallShippedArchive();
  ASSERT_TRUE(WriteFileAtomically(home.File("Tallyroll.ini"), "[option]\r\nBaseValue=2\r\n"));
  ASSERT_EQ(Cli(home, {"draws"}).exit_code, 0);  // the lock file is made once
  TempHome scratch;                              // the temporary folder the commands see
  // The watches start after the settings file and the lock file exist, so they report only what
  // the commands below create.
  FolderWatch in_home(home.path()), in_scratch(scratch.path());
  ASSERT_TRUE(in_home.ok() && in_scratch.ok());
#ifdef _WIN32
  const char* const temporary_folder_variables[] = {"TMP", "TEMP"};
#else
  const char* const temporary_folder_variables[] = {"TMPDIR"};
#endif
  // A variable that was not set is kept as nullopt, apart from one set to an empty text, so that
  // it can be unset again afterwards.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* name : temporary_folder_variables) {
    const char* value = std::getenv(name);
    saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    ::setenv(name, scratch.path().c_str(), 1);
  }
  for (const std::vector<std::string>& command : {std::vector<std::string>{"draws"},
                                                  {"listings"},
                                                  {"calc", "--select", "1-6", "--count", "50"}}) {
    // EXPECT rather than ASSERT: a failing command must not leave the test before the variables
    // are restored, or later tests in this process would inherit a temporary folder that is gone.
    EXPECT_EQ(Cli(home, command).exit_code, 0) << command[0];
  }
  for (const auto& [name, value] : saved) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  EXPECT_EQ(in_home.Names(), std::vector<std::string>{});
  EXPECT_EQ(in_scratch.Names(), std::vector<std::string>{});
}

TEST(CliFolder, StaleTemporariesOfKilledRewritesGoAtStart) {
  TempHome home;
  home.InstallShippedArchive();
  // The leftovers are dated an hour back to count as stale. The test does not fix the exact age
  // limit.
  const std::time_t hour_ago = std::time(nullptr) - 3600;
  // Two leftovers of rewrites, with a leading dot, and one of a fetch, without it: both name
  // patterns have to be recognised.
  for (const char* name :
       {".loto6.arc.k1ll3d", ".Tallyroll.ini.k1ll3d", "loto6.arc.fetch.k1ll3d"}) {
    ASSERT_TRUE(WriteFileAtomically(home.File(name), "half a file"));
    utimbuf times{hour_ago, hour_ago};
    // The time is set after the write, because writing stamps the file with the present time.
    ASSERT_EQ(::utime(home.File(name).c_str(), &times), 0);
  }
  ASSERT_EQ(Cli(home, {"import", kShippedCsv}).exit_code, 0);
  EXPECT_FALSE(FileExists(home.File(".loto6.arc.k1ll3d")));
  EXPECT_FALSE(FileExists(home.File(".Tallyroll.ini.k1ll3d")));
  EXPECT_FALSE(FileExists(home.File("loto6.arc.fetch.k1ll3d")));
  // The archive shares its name with two of the leftovers and must survive the clearing.
  EXPECT_TRUE(FileExists(home.File("loto6.arc")));
}

// A folder that others may write, or one that cannot be made, is named with its reason before
// anything is created in it.
TEST(CliFolder, AFolderOthersMayWriteOrThatCannotBeMadeIsRefusedUntouched) {
  TempHome home;
  home.InstallShippedArchive();
  CommandResult r;
#ifndef _WIN32  // the folder's access list decides on Windows, not its mode
  // The folder is opened to everyone for this one run. The mode is set back before the checks, so
  // that the rest of the test starts from an ordinary folder.
  ASSERT_EQ(::chmod(home.path().c_str(), 0777), 0);
  r = Cli(home, {"draws"});
  ::chmod(home.path().c_str(), 0700);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(
      r.err.find("プログラムフォルダ " + home.path() + " はグループや他のユーザーも書き込める"),
      std::string::npos)
      << r.err;
  // Not even the lock file, which a plain draws run would make, may appear: the folder is judged
  // before it is locked.
  EXPECT_FALSE(FileExists(home.File(kLockFileName)));
#endif

  // A directory cannot be made below a regular file, whatever rights the user has, so this fails
  // for root as well.
  ASSERT_TRUE(WriteFileAtomically(home.File("file"), "x"));
  r = RunCommand(CliPath(), {"--home", home.File("file/sub"), "draws"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("プログラムフォルダ " + home.File("file/sub/") + " を作成できません"),
            std::string::npos)
      << r.err;
}

TEST(CliFolder, CommandsOnAHomeWithoutDrawsFailOnStandardError) {
  TempHome home;
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"script", "-"}, {"export"}}) {
    // The dump line reaches only the script command as something to run; export takes no script.
    CommandResult r = Cli(home, command, "dump 102/1062\n");
    EXPECT_NE(r.exit_code, 0) << command[0];
    EXPECT_NE(r.err, "") << command[0];
    // export reads the archive itself and names the file instead.
    if (command[0] == "export") continue;
    EXPECT_NE(r.err.find("データがありません"), std::string::npos) << command[0] << ": " << r.err;
  }
  // The computing commands say plainly what is missing and how to get it, and nothing else.
  std::string folder = home.path();
  // The path ends in a separator, which the message leaves out.
  folder.pop_back();
  const std::string said =
      "no draw history in " + folder + ": run `tallyroll-cli import FILE`, or start the window\n";
  // The analyses get an output file and, where needed, their size, so the lack of draws is the
  // only thing that can stop them. Standard error is compared whole, so one extra line fails the
  // test.
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"draws"},
        {"listings"},
        {"hits"},
        {"calc"},
        {"analyze", "past", "--out", home.File("out.csv")},
        {"analyze", "exhaustive", "--k", "2", "--out", home.File("out.csv")},
        {"batch"},
        {"verify"}}) {
    CommandResult r = Cli(home, command);
    EXPECT_EQ(r.exit_code, 1) << command[0];
    EXPECT_EQ(r.err, said) << command[0];
    EXPECT_EQ(r.out, "") << command[0];
  }
  // The missing history is noticed before the chosen report file is created.
  EXPECT_FALSE(FileExists(home.File("out.csv")));
}

TEST(CliFolder, AFailedUpdateCheckExitsNonZero) {
  TempHome home;
  home.InstallShippedArchive();
  MakeDirectories(home.File("site"));  // no version file: the server answers 404
  TestHttpServer server(home.File("site"));
  // The update site becomes the local server, so the 404 is certain and no outside site is asked.
  WriteProfileText(home.File("Tallyroll.ini"), "update", "site", server.Url("/"));
  CommandResult r = Cli(home, {"check-update"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("バージョンアップに失敗しました"), std::string::npos) << r.err;
}

TEST(CliFolder, VersionAndHelpNeedNoFolder) {
  // Neither run gets a home option. The version comes from a build-time macro, so the test and the
  // program must be built with the same value.
  CommandResult version = RunCommand(CliPath(), {"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, std::string("tallyroll-cli ") + TALLYROLL_VERSION + "\n");
  CommandResult help = RunCommand(CliPath(), {"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--version"), std::string::npos);
}

}  // namespace
}  // namespace tallyroll
