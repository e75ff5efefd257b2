// The Windows services of the platform layer: the Credential Manager, the command interpreter
// for password-command, the program folders and the local time zone.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <random>

#include "platform/command_output.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/secret_store.h"
#include "platform/utc_offset.h"
#include "platform/windows/wide.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

TEST(WindowsSecretStore, APasswordIsStoredAndFoundAgainByServerAndUser) {
  const std::string server = "smtp.example.test";
  // A name no earlier run has used: the Credential Manager outlives the test.
  const std::string user =
      "user-" + std::to_string(std::random_device{}()) + "-" + std::to_string(GetTickCount64());
  EXPECT_EQ(LookupMailPassword(server, user).status, SecretStatus::kNotFound);
  std::string error;
  ASSERT_EQ(StoreMailPassword(server, user, "pässwörd 1", error), SecretStatus::kOk) << error;
  ASSERT_EQ(StoreMailPassword(server, user, "pässwörd 2", error), SecretStatus::kOk) << error;
  const SecretLookup found = LookupMailPassword(server, user);
  EXPECT_EQ(found.status, SecretStatus::kOk) << found.error;
  EXPECT_EQ(found.password, "pässwörd 2");
  EXPECT_EQ(LookupMailPassword(server, user + "x").status, SecretStatus::kNotFound);
  EXPECT_EQ(LookupMailPassword("other." + server, user).status, SecretStatus::kNotFound);
}

TEST(WindowsCommandOutput, TheFirstLineOfASuccessfulCommand) {
  EXPECT_EQ(FirstOutputLine("echo secret one& echo second", 20000), "secret one");
  // A failing status, no output, or a command that cannot be found give nothing.
  EXPECT_EQ(FirstOutputLine("echo printed& exit 3", 20000), std::nullopt);
  EXPECT_EQ(FirstOutputLine("rem nothing", 20000), std::nullopt);
  EXPECT_EQ(FirstOutputLine("no-such-command-anywhere", 20000), std::nullopt);
}

TEST(WindowsCommandOutput, ACommandThatDoesNotEndIsEndedAtTheTimeout) {
  // cmd.exe counting with step 0 never ends; with its line printed or without one.
  EXPECT_EQ(FirstOutputLine("echo first& for /l %i in (1,0,2) do @rem", 1500), std::nullopt);
  EXPECT_EQ(FirstOutputLine("for /l %i in (1,0,2) do @rem", 1500), std::nullopt);
}

TEST(WindowsPaths, HomeFirstThenTheEnvironmentThenTheUsersAppData) {
  TempHome explicit_home, env_home;
  _wputenv_s(L"TALLYROLL_HOME", windows::Widen(env_home.path()).c_str());
  EXPECT_TRUE(SameFile(ResolveProgramFolder(explicit_home.path()), explicit_home.path()));
  EXPECT_FALSE(ProgramFolderIsDefault());
  EXPECT_TRUE(SameFile(ResolveProgramFolder(""), env_home.path()));
  EXPECT_FALSE(ProgramFolderIsDefault());
  _wputenv_s(L"TALLYROLL_HOME", L"");
  // The test programs are not in a folder with share/tallyroll: an installed program.
  const std::string appdata = windows::Narrow(_wgetenv(L"APPDATA"));
  ASSERT_FALSE(appdata.empty());
  EXPECT_EQ(UserDataFolder(), appdata + "/Tallyroll/");
  EXPECT_TRUE(SameFile(ResolveProgramFolder(""), UserDataFolder()));
  EXPECT_TRUE(ProgramFolderIsDefault());
  EXPECT_TRUE(IsDirectory(UserDataFolder()));
  EXPECT_EQ(ExecutableFolder().back(), '/');
  EXPECT_TRUE(IsDirectory(ExecutableFolder()));
}

TEST(WindowsClock, TheOffsetOfTheLocalTimeZone) {
  const struct {
    const char* tz;
    long offset;
  } cases[] = {{"TZ=JST-9", 9 * 3600},
               {"TZ=UTC0", 0},
               {"TZ=ABC+5", -5 * 3600},
               {"TZ=XYZ-5:30", 5 * 3600 + 1800}};
  for (const auto& c : cases) {
    _putenv(c.tz);
    _tzset();
    EXPECT_EQ(UtcOffsetSeconds(1767225600), c.offset) << c.tz;  // 2026-01-01 00:00 UTC
  }
  _putenv("TZ=");
  _tzset();
}

}  // namespace
}  // namespace tallyroll
