/*
 * Runs the update check against a loopback server and reads the outcome from what it leaves
 * behind: recorded messages, requested paths and the files in a temporary home. A test publishes a
 * version file, calls Run, which hands CheckForUpdate a recording prompter, and then checks that
 * nothing was downloaded or started. The server address reaches the code through Tallyroll.ini, so
 * rewriting that file redirects the next run. The support page tests at the end swap PATH for a
 * folder of their own, which decides whether a browser handler is found.
 */
#include "update/update_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "platform/fileio.h"
#include "platform/profile.h"
#include "platform/sha256.h"
#include "support/http_server.h"
#include "support/recording_prompter.h"
#include "support/temp_home.h"
#include "support/tls_http_server.h"
#include "update/check_for_update.h"
#include "update/pending_update.h"

namespace tallyroll {
namespace {

namespace fs = std::filesystem;
using Mode = TestHttpServer::Mode;

// The leading slash lets the same string serve as the URL path and as the suffix to the www folder
// on disk.
constexpr char kVersionPath[] = "/app1/VersionN.h";

// Returns void because the ASSERT macros need it; a failure leaves only this helper, and the
// calling test goes on.
void WriteScript(const std::string& path, const std::string& body) {
  ASSERT_TRUE(WriteFileAtomically(path, "#!/bin/sh\n" + body));
  ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
}

// Waits up to five seconds for a file a detached program writes.
std::string WaitForFile(const std::string& path) {
  for (int i = 0; i < 500 && !FileExists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The shell creates the redirected file before the command writes to it, so existence alone does
  // not mean the content is there.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the writer finish
  // After a timeout the missing file reads as an empty string, so the caller's comparison fails
  // with a plain message.
  return ReadFileBytes(path).value_or("");
}

// Lists the top level only, so what is published inside www does not disturb the comparison.
std::set<std::string> Files(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// A home whose settings point the update at a loopback server, with the files an older
// version would have handed a new one to: an "update program" that writes a marker when
// started, and packages on the site.
class UpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(home_.File("www/app1"));
    // The server must exist before the settings are written, because they hold its URL.
    server_ = std::make_unique<TestHttpServer>(home_.File("www"));
    ASSERT_TRUE(WriteProfileText(home_.File("Tallyroll.ini"), "update", "site", server_->Url("/")));
    settings_ = ReadFileBytes(home_.File("Tallyroll.ini")).value();
    // The marker file appears only if this script runs, which makes it the proof that an update
    // was started.
    WriteScript(home_.File("AppUpdate"), "echo \"started $#\" > '" + home_.File("marker") + "'\n");
    // Both packages can really be fetched, so a test that sees no download is not passing merely
    // because the files are absent.
    for (const char* package : {"/app1/Tallyroll.cab", "/app1/tallyroll-setup.exe"}) {
      ASSERT_TRUE(WriteFileAtomically(home_.File("www") + package, package_));
    }
  }

  void PublishVersion(const std::string& text) {
    ASSERT_TRUE(WriteFileAtomically(home_.File("www") + kVersionPath, text));
  }
  // Build 7 has to stay ahead of the program's own version, while build 6 is what the tests treat
  // as not newer. The digest line brings its own line end; an empty one leaves the digest out.
  std::string NewerVersion(const std::string& digest_line) {
    return "#define STR_VERSION 1.0\r\n#define STR_BUILD 7\r\n#define STR_SUB_BUILD 0\r\n" +
           digest_line;
  }
  int Run() {
    UpdateContext context;
    context.download.connect_timeout_ms = 1000;
    // Bounds the stalled-server case, which would otherwise hold up the test.
    context.download.total_timeout_ms = 1500;
    // Starts at 0, so a result of 0 also covers a dialog that was never told to end.
    int end_code = 0;
    context.prompter = &prompter_;
    // The callback refers to a local variable and is valid only until Run returns.
    context.end_dialog = [&](int code) { end_code = code; };
    CheckForUpdate(context);
    return end_code;
  }
  // Nothing but what the test put there: no hand-over file, no package, no version file left
  // over, nothing to start at the end and nothing started.
  void ExpectNothingHandedOver() {
    EXPECT_EQ(Files(home_.path()), (std::set<std::string>{"www", "Tallyroll.ini", "AppUpdate"}));
    EXPECT_FALSE(PendingUpdateToStart());
    EXPECT_FALSE(StartPendingUpdate());
    EXPECT_FALSE(FileExists(home_.File("marker")));
  }

  // Declared before the server so that it is destroyed after it: the server serves files from this
  // folder.
  TempHome home_;
  std::unique_ptr<TestHttpServer> server_;
  RecordingPrompter prompter_;
  std::string settings_;
  static constexpr char kPackage[] = "MSCF\0\0\0\0package bytes\x81\x40";
  // The package holds NUL bytes, so the length is given explicitly: 23 bytes, where construction
  // from the bare pointer would stop after the first 4.
  const std::string package_ = std::string(kPackage, sizeof kPackage - 1);
};

TEST_F(UpdateTest, NotNewerSaysSoAndLeavesNothing) {
  PublishVersion("#define STR_VERSION 1.0\n#define STR_BUILD 6\n#define STR_SUB_BUILD 0\n");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(prompter_.messages, std::vector<std::string>{kNoNewVersionMessage});
  EXPECT_TRUE(prompter_.questions.empty());
  EXPECT_EQ(server_->requested_paths(), std::vector<std::string>{kVersionPath});
  ExpectNothingHandedOver();
}

TEST_F(UpdateTest, ASiteOfAPrivateAuthorityIsTrustedThroughTheRetrievalCaFile) {
  PublishVersion("#define STR_VERSION 1.0\n#define STR_BUILD 6\n#define STR_SUB_BUILD 0\n");
  const TlsHttpServer tls(home_.File("www"));
  ASSERT_TRUE(tls.ok()) << tls.error();
  const std::string ini = home_.File("Tallyroll.ini");
  // Replaces the plain HTTP address from SetUp; both servers serve the same www folder.
  ASSERT_TRUE(WriteProfileText(ini, "update", "site", tls.Url("/")));
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_NE(prompter_.messages[0], kNoNewVersionMessage);  // the certificate is not trusted

  prompter_.messages.clear();
  ASSERT_TRUE(WriteProfileText(ini, "retrieval", "cafile", tls.ca_file()));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(prompter_.messages, std::vector<std::string>{kNoNewVersionMessage});
}

// The system's packages install the program here: a newer version is named with the page to
// get it from, whatever the version file offers, and nothing is downloaded or started.
TEST_F(UpdateTest, NewerVersionNamesTheDownloadPageAndStartsNothing) {
  ASSERT_FALSE(UpdatesThroughInstaller());
  // The server's list of requests is not reset between passes, so the expected list grows with it:
  // one entry, then two.
  std::vector<std::string> requested;
  for (const std::string& digest_line :
       {"#define STR_SHA256 " + Sha256Hex(package_) + "\r\n", std::string()}) {
    SCOPED_TRACE(digest_line);
    PublishVersion(NewerVersion(digest_line));
    prompter_.messages.clear();
    requested.push_back(kVersionPath);  // the version file only, never a package
    // A question would be answered with yes, so nothing being started cannot be put down to a
    // refusal.
    prompter_.yes_no_answers = {true};
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(prompter_.questions.empty());
    EXPECT_EQ(prompter_.messages,
              std::vector<std::string>{"新しいバージョンがあります。\n" + server_->Url("/") +
                                       "loto6/download.html から新しいパッケージを入手して、"
                                       "入れ替えてください。"});
    EXPECT_EQ(server_->requested_paths(), requested);
    ExpectNothingHandedOver();
    EXPECT_EQ(ReadFileBytes(home_.File("Tallyroll.ini")).value_or(""), settings_);
  }
}

TEST_F(UpdateTest, AVersionFileThatCannotBeReadFails) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"version file 404", [&] { server_->SetMode(kVersionPath, Mode::kNotFound); }},
      {"version file stalls", [&] { server_->SetMode(kVersionPath, Mode::kStall); }},
      {"version file cut off", [&] { server_->SetMode(kVersionPath, Mode::kCloseEarly); }},
      {"plain http site",
       [&] {
         WriteProfileText(home_.File("Tallyroll.ini"), "update", "site", "http://example.com/");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A newer version is on offer in each case, so a file read by mistake would show a different
    // message.
    PublishVersion(NewerVersion("#define STR_SHA256 " + Sha256Hex(package_) + "\n"));
    c.arrange();
    prompter_.messages.clear();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(prompter_.messages, std::vector<std::string>{kUpdateFailedMessage});
    EXPECT_TRUE(prompter_.questions.empty());
    // Undoes the case's change, whichever it was, so that the next case starts from a working
    // site.
    server_->SetMode(kVersionPath, Mode::kServe);
    WriteProfileText(home_.File("Tallyroll.ini"), "update", "site", server_->Url("/"));
    settings_ = ReadFileBytes(home_.File("Tallyroll.ini")).value();
    ExpectNothingHandedOver();
  }
}

TEST_F(UpdateTest, ARedirectToAnotherHostIsNotFollowed) {
  // The same files on another loopback address: a plain-HTTP host the first address may not
  // hand over to, though it is this machine.
  TestHttpServer other(home_.File("www"), "127.0.0.2");
  // Both servers offer this newer version, so following the redirect would change the message.
  PublishVersion(NewerVersion("#define STR_SHA256 " + Sha256Hex(package_) + "\r\n"));
  server_->SetRedirect(kVersionPath, other.Url(kVersionPath));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(prompter_.messages, std::vector<std::string>{kUpdateFailedMessage});
  EXPECT_TRUE(other.requests().empty());
  ExpectNothingHandedOver();
}

class SupportPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    // Copied because setenv may invalidate the pointer; an unset PATH is kept as an empty string.
    saved_path_ = path ? path : "";
    fs::create_directories(home_.File("bin"));
    ::setenv("PATH", home_.File("bin").c_str(), 1);
  }
  // PATH belongs to the whole process, so later tests would inherit the temporary folder.
  void TearDown() override { ::setenv("PATH", saved_path_.c_str(), 1); }

  TempHome home_;
  RecordingPrompter prompter_;
  std::string saved_path_;
};

TEST_F(SupportPageTest, OpensTheSupportPageWithTheDesktopHandler) {
  // Records the argument count and the first argument, so an address split in two would show up as
  // a count other than 1.
  WriteScript(home_.File("bin/xdg-open"),
              "printf '%s|%s' \"$#\" \"$1\" > '" + home_.File("opened") + "'\n");
  // The site has no trailing slash here, and the expected address shows one being added before the
  // page path.
  ASSERT_TRUE(WriteProfileText(home_.File("Tallyroll.ini"), "update", "site",
                               "https://support.example/base"));
  OpenSupportPage(prompter_);
  EXPECT_TRUE(prompter_.messages.empty());
  EXPECT_EQ(WaitForFile(home_.File("opened")), "1|https://support.example/base/loto6/index.html");
}

TEST_F(SupportPageTest, NoHandlerSaysSo) {
  // The bin folder is empty and is all that PATH names, so no handler can be found.
  OpenSupportPage(prompter_);
  EXPECT_EQ(prompter_.messages, std::vector<std::string>{kNoBrowserMessage});
}

}  // namespace
}  // namespace tallyroll
