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
#include "platform/text.h"
#include "support/http_server.h"
#include "support/recording_prompter.h"
#include "support/temp_home.h"
#include "support/tls_http_server.h"

namespace tallyroll {
namespace {

namespace fs = std::filesystem;
using Mode = TestHttpServer::Mode;

constexpr char kVersionPath[] = "/app1/VersionN.h";
constexpr char kPackagePath[] = "/app1/Tallyroll.cab";

void WriteScript(const std::string& path, const std::string& body) {
  ASSERT_TRUE(WriteFileAtomically(path, "#!/bin/sh\n" + body));
  ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
}

// Waits up to five seconds for a file a detached program writes.
std::string WaitForFile(const std::string& path) {
  for (int i = 0; i < 500 && !FileExists(path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let the writer finish
  return ReadFileBytes(path).value_or("");
}

std::set<std::string> Files(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// A home whose settings point the update at a loopback server, and an "update program" that
// writes a marker with its argument count.
class UpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(home_.File("www/app1"));
    server_ = std::make_unique<TestHttpServer>(home_.File("www"));
    ASSERT_TRUE(WriteProfileText(home_.File("Tallyroll.ini"), "update", "site", server_->Url("/")));
    settings_ = ReadFileBytes(home_.File("Tallyroll.ini")).value();
    WriteScript(home_.File("AppUpdate"), "echo \"started $#\" > '" + home_.File("marker") + "'\n");
    ASSERT_TRUE(WriteFileAtomically(home_.File("www") + kPackagePath, package_));
  }

  void PublishVersion(const std::string& text) {
    ASSERT_TRUE(WriteFileAtomically(home_.File("www") + kVersionPath, text));
  }
  std::string NewerVersion(const std::string& digest_line) {
    return "#define STR_VERSION 1.0\r\n#define STR_BUILD 7\r\n#define STR_SUB_BUILD 0\r\n" +
           digest_line;
  }
  int Run() {
    UpdateContext context;
    context.window_caption = "NUMERALIA";
    context.download.connect_timeout_ms = 1000;
    context.download.total_timeout_ms = 1500;
    int end_code = 0;
    context.prompter = &prompter_;
    context.end_dialog = [&](int code) { end_code = code; };
    CheckForUpdate(context);
    return end_code;
  }
  // Nothing but what the test put there: no app.txt, no package, no version file left over.
  void ExpectNothingHandedOver() {
    EXPECT_EQ(Files(home_.path()), (std::set<std::string>{"www", "Tallyroll.ini", "AppUpdate"}));
  }

  TempHome home_;
  std::unique_ptr<TestHttpServer> server_;
  RecordingPrompter prompter_;
  std::string settings_;
  static constexpr char kPackage[] = "MSCF\0\0\0\0package bytes\x81\x40";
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
  ASSERT_TRUE(WriteProfileText(ini, "update", "site", tls.Url("/")));
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_NE(prompter_.messages[0], kNoNewVersionMessage);  // the certificate is not trusted

  prompter_.messages.clear();
  ASSERT_TRUE(WriteProfileText(ini, "retrieval", "cafile", tls.ca_file()));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(prompter_.messages, std::vector<std::string>{kNoNewVersionMessage});
}

TEST_F(UpdateTest, NewerVersionWithTheRightDigestIsHandedOver) {
  PublishVersion(NewerVersion("#define STR_SHA256 " + Sha256Hex(package_) + "\r\n"));
  prompter_.yes_no_answers = {true};

  EXPECT_EQ(Run(), kEndUpdate);

  EXPECT_EQ(prompter_.questions, std::vector<std::string>{kAskUpdateQuestion});
  EXPECT_TRUE(prompter_.messages.empty()) << prompter_.LastMessage();
  EXPECT_EQ(server_->requested_paths(), (std::vector<std::string>{kVersionPath, kPackagePath}));
  EXPECT_EQ(WaitForFile(home_.File("marker")), "started 0\n");  // started with no arguments

  const std::string app_text = Cp932ToUtf8(ReadFileBytes(home_.File("app.txt")).value_or(""));
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = app_text.find("\r\n", at)) != std::string::npos;
       at = end + 2) {
    lines.push_back(app_text.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(app_text.size(), [&] {
    std::size_t n = 0;
    for (const auto& l : lines) n += l.size() + 2;
    return n;
  }());  // nothing after the sixth line
  EXPECT_EQ(lines[0], "NUMERALIA");
  EXPECT_EQ(lines[1].rfind(home_.path(), 0), 0u) << lines[1];
  EXPECT_EQ(ReadFileBytes(lines[1]).value_or(""), package_);
  EXPECT_EQ(lines[2], fs::read_symlink("/proc/self/exe").string());
  EXPECT_EQ(lines[3], "500");
  EXPECT_EQ(lines[4], home_.File("Tallyroll_1_0_6_0"));
  EXPECT_EQ(lines[5], "0");
  EXPECT_EQ(ReadFileBytes(home_.File("Tallyroll.ini")).value_or(""), settings_);
}

TEST_F(UpdateTest, MissingOrWrongDigestIsRefused) {
  const std::string wrong = Sha256Hex(package_ + "tampered");
  const std::string cases[] = {
      NewerVersion(""),
      NewerVersion("#define STR_SHA256 " + wrong + "\n"),
      NewerVersion("#define STR_SHA256 " + Sha256Hex(package_).substr(2) + "\n"),
  };
  for (const std::string& version_file : cases) {
    SCOPED_TRACE(version_file);
    PublishVersion(version_file);
    prompter_.messages.clear();
    prompter_.yes_no_answers = {true};
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(prompter_.messages, std::vector<std::string>{kUpdateFailedMessage});
    ExpectNothingHandedOver();
  }
  EXPECT_FALSE(FileExists(home_.File("marker")));
}

TEST_F(UpdateTest, FailuresAndNoEndTheCommand) {
  const std::string good = NewerVersion("#define STR_SHA256 " + Sha256Hex(package_) + "\n");
  struct Case {
    const char* what;
    std::function<void()> arrange;
    bool answer;
    std::vector<std::string> messages;
  };
  const std::vector<std::string> failed = {kUpdateFailedMessage};
  const Case cases[] = {
      {"answer No", [] {}, false, {}},
      {"version file 404", [&] { server_->SetMode(kVersionPath, Mode::kNotFound); }, true, failed},
      {"version file stalls", [&] { server_->SetMode(kVersionPath, Mode::kStall); }, true, failed},
      {"package cut off", [&] { server_->SetMode(kPackagePath, Mode::kCloseEarly); }, true, failed},
      {"package 500", [&] { server_->SetMode(kPackagePath, Mode::kServerError); }, true, failed},
      {"plain http site",
       [&] {
         WriteProfileText(home_.File("Tallyroll.ini"), "update", "site", "http://example.com/");
       },
       true, failed},
      {"no update program", [&] { fs::remove(home_.File("AppUpdate")); }, true, failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PublishVersion(good);
    c.arrange();
    prompter_.messages.clear();
    prompter_.yes_no_answers = {c.answer};
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(prompter_.messages, c.messages);
    EXPECT_FALSE(FileExists(home_.File("app.txt")));
    server_->SetDefaultMode(Mode::kServe);
    server_->SetMode(kVersionPath, Mode::kServe);
    server_->SetMode(kPackagePath, Mode::kServe);
    WriteProfileText(home_.File("Tallyroll.ini"), "update", "site", server_->Url("/"));
  }
  EXPECT_FALSE(FileExists(home_.File("marker")));
}

TEST_F(UpdateTest, RedirectsToAnotherHostAreNotFollowed) {
  // The same files on another loopback address: a plain-HTTP host the first address may not
  // hand over to, though it is this machine.
  TestHttpServer other(home_.File("www"), "127.0.0.2");
  PublishVersion(NewerVersion("#define STR_SHA256 " + Sha256Hex(package_) + "\r\n"));
  for (const char* path : {kVersionPath, kPackagePath}) {
    SCOPED_TRACE(path);
    prompter_.messages.clear();
    prompter_.yes_no_answers = {true};
    server_->SetMode(kVersionPath, Mode::kServe);
    server_->SetRedirect(path, other.Url(path));
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(prompter_.messages, std::vector<std::string>{kUpdateFailedMessage});
    EXPECT_TRUE(other.requests().empty());
    ExpectNothingHandedOver();
  }
  EXPECT_FALSE(FileExists(home_.File("marker")));
}

class SupportPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    saved_path_ = path ? path : "";
    fs::create_directories(home_.File("bin"));
    ::setenv("PATH", home_.File("bin").c_str(), 1);
  }
  void TearDown() override { ::setenv("PATH", saved_path_.c_str(), 1); }

  TempHome home_;
  RecordingPrompter prompter_;
  std::string saved_path_;
};

TEST_F(SupportPageTest, OpensTheSupportPageWithTheDesktopHandler) {
  WriteScript(home_.File("bin/xdg-open"),
              "printf '%s|%s' \"$#\" \"$1\" > '" + home_.File("opened") + "'\n");
  ASSERT_TRUE(WriteProfileText(home_.File("Tallyroll.ini"), "update", "site",
                               "https://support.example/base"));
  OpenSupportPage(prompter_);
  EXPECT_TRUE(prompter_.messages.empty());
  EXPECT_EQ(WaitForFile(home_.File("opened")), "1|https://support.example/base/loto6/index.html");
}

TEST_F(SupportPageTest, NoHandlerSaysSo) {
  OpenSupportPage(prompter_);
  EXPECT_EQ(prompter_.messages, std::vector<std::string>{kNoBrowserMessage});
}

}  // namespace
}  // namespace tallyroll
