// バージョンアップ on Windows: the installer below the update site is downloaded, checked against
// the digest the version file gives and kept in the program folder under a name ending in .exe;
// it starts only when the program ends (StartPendingUpdate). A wrong digest or a failed
// download leaves nothing behind and nothing to start.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <map>
#include <set>

#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/sha256.h"
#include "platform/windows/wide.h"
#include "support/recording_prompter.h"
#include "support/temp_home.h"
#include "update/check_for_update.h"
#include "update/pending_update.h"
#include "update/update_command.h"
#include "windows/loopback_server.h"

namespace tallyroll {
namespace {

constexpr char kVersionPath[] = "/app1/VersionN.h";
constexpr char kInstallerPath[] = "/app1/tallyroll-setup.exe";

std::string NewerVersion(const std::string& digest) {
  std::string text = "#define STR_VERSION 1.0\r\n#define STR_BUILD 7\r\n";
  if (!digest.empty()) text += "#define STR_SHA256 " + digest + "\r\n";
  return text;
}

// Waits up to ten seconds for a file a started program writes.
std::string WaitForFile(const std::string& path) {
  for (int i = 0; i < 1000 && !FileExists(path); ++i) Sleep(10);
  Sleep(50);  // let the writer finish
  return ReadFileBytes(path).value_or("");
}

class WindowsUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearPendingUpdate();
    const auto bytes = ReadFileBytes(ExecutableFolder() + "started_marker.exe");
    ASSERT_TRUE(bytes) << "started_marker.exe is built beside the test";
    installer_ = *bytes;
  }
  void TearDown() override { ClearPendingUpdate(); }

  // バージョンアップ against `site`, answering Yes; the end code of the main dialog (0: none).
  int Run(const LoopbackServer& site) {
    EXPECT_TRUE(WriteProfileText(home_.File("Tallyroll.ini"), "update", "site", site.Url("/")));
    UpdateContext context;
    context.prompter = &prompter_;
    context.download.connect_timeout_ms = 2000;
    context.download.total_timeout_ms = 5000;
    int end_code = 0;
    context.end_dialog = [&](int code) { end_code = code; };
    prompter_.yes_no_answers = {true};
    CheckForUpdate(context);
    return end_code;
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(windows::Widen(home_.path()))) {
      names.insert(windows::Narrow(entry.path().filename().wstring()));
    }
    return names;
  }

  TempHome home_;
  RecordingPrompter prompter_;
  std::string installer_;
};

TEST_F(WindowsUpdateTest, TheCheckedInstallerIsKeptAndStartsWhenTheProgramEnds) {
  ASSERT_TRUE(UpdatesThroughInstaller());
  LoopbackServer site(
      {{kVersionPath, NewerVersion(Sha256Hex(installer_))}, {kInstallerPath, installer_}});
  EXPECT_EQ(Run(site), kEndUpdate);
  EXPECT_EQ(prompter_.questions, std::vector<std::string>{kAskUpdateQuestion});
  EXPECT_TRUE(prompter_.messages.empty()) << prompter_.LastMessage();

  // The version file is gone, the installer kept under its .exe name, and not started yet.
  const std::string kept = home_.File(kInstallerFileName);
  EXPECT_EQ(Files(), (std::set<std::string>{"Tallyroll.ini", kInstallerFileName}));
  EXPECT_EQ(ReadFileBytes(kept), installer_);
  ASSERT_TRUE(PendingUpdateToStart());
  EXPECT_EQ(PendingUpdateToStart()->installer, kept);
  Sleep(200);
  EXPECT_FALSE(FileExists(kept + ".started"));

  ASSERT_TRUE(StartPendingUpdate());
  EXPECT_EQ(WaitForFile(kept + ".started"), "started 0\n");
  EXPECT_FALSE(PendingUpdateToStart());
  EXPECT_FALSE(StartPendingUpdate());  // once only
}

TEST_F(WindowsUpdateTest, AWrongOrMissingDigestOrAFailedDownloadLeavesNothing) {
  const std::string right = Sha256Hex(installer_);
  struct Case {
    const char* what;
    std::map<std::string, std::string> pages;
  };
  const Case cases[] = {
      {"wrong digest",
       {{kVersionPath, NewerVersion(Sha256Hex(installer_ + "x"))}, {kInstallerPath, installer_}}},
      {"no digest", {{kVersionPath, NewerVersion("")}, {kInstallerPath, installer_}}},
      {"short digest",
       {{kVersionPath, NewerVersion(right.substr(2))}, {kInstallerPath, installer_}}},
      {"an installer shorter than the one of the digest",
       {{kVersionPath, NewerVersion(right)}, {kInstallerPath, installer_.substr(0, 1000)}}},
      {"no installer on the site", {{kVersionPath, NewerVersion(right)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An installer an earlier update left does not survive a failed one either.
    ASSERT_TRUE(WriteFileAtomically(home_.File(kInstallerFileName), installer_));
    LoopbackServer site(c.pages);
    prompter_.messages.clear();
    EXPECT_EQ(Run(site), 0);
    EXPECT_EQ(prompter_.messages, std::vector<std::string>{kUpdateFailedMessage});
    EXPECT_EQ(Files(), std::set<std::string>{"Tallyroll.ini"});
    EXPECT_FALSE(PendingUpdateToStart());
    EXPECT_FALSE(StartPendingUpdate());
  }
}

TEST_F(WindowsUpdateTest, AnInstallerChangedAfterItsCheckIsRemovedNotStarted) {
  LoopbackServer site(
      {{kVersionPath, NewerVersion(Sha256Hex(installer_))}, {kInstallerPath, installer_}});
  ASSERT_EQ(Run(site), kEndUpdate);
  const std::string kept = home_.File(kInstallerFileName);
  ASSERT_TRUE(WriteFileAtomically(kept, installer_ + "appended"));
  EXPECT_FALSE(StartPendingUpdate());
  EXPECT_FALSE(FileExists(kept));
  Sleep(200);
  EXPECT_FALSE(FileExists(kept + ".started"));
}

}  // namespace
}  // namespace tallyroll
