/*
 * Runs DownloadToFile against a local test server whose paths can serve a file, redirect, stall or
 * fail, then checks the result code, the target file and the requests the server logged. The
 * fixture gives each test a temporary folder with the served files under www and the download
 * target beside it. A test publishes content or sets how a path behaves, downloads, and then reads
 * the outcome from both the client's and the server's side. The address rules, IsTrustedRedirect
 * and IsLoopbackUrl, are also checked directly on strings.
 */
#include "platform/http.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/fileio.h"
#include "support/http_server.h"

namespace tallyroll {
namespace {

namespace fs = std::filesystem;

class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so this has to be a writable array and not a pointer
    // to a literal.
    char pattern[] = "/tmp/tr-http-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    fs::create_directories(folder_ + "/www");
    server_ = std::make_unique<TestHttpServer>(folder_ + "/www");
    // Only the path is set here. A file found there later was written by a download or by the test
    // itself.
    target_ = folder_ + "/page.xml";
  }
  void TearDown() override {
    // The server stops before the folder it serves is deleted. Resetting an empty pointer does
    // nothing, so a test may already have stopped the server.
    server_.reset();
    fs::remove_all(folder_);
  }
  // The ASSERT returns from this helper only: a failed write marks the test as failed, but the
  // calling test runs on.
  void Publish(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(WriteFileAtomically(folder_ + "/www/" + name, bytes));
  }
  // Low limits make a stalled transfer give up after about 1.5 seconds, well inside the 5 seconds
  // that the failure test allows.
  static DownloadOptions Short() {
    DownloadOptions options;
    options.connect_timeout_ms = 1000;
    options.total_timeout_ms = 1500;
    return options;
  }

  std::string folder_;
  std::string target_;
  std::unique_ptr<TestHttpServer> server_;
};

TEST_F(HttpTest, DownloadReplacesTheFileAndAsksForNoCachedCopy) {
  // The two high bytes are not valid UTF-8, so the comparison below also shows that the body is
  // stored byte for byte, without conversion.
  const std::string page = std::string("<?xml version=\"1.0\"?>\n<a>\x91\xe6</a>\n") +
                           std::string(70000, 'x');  // more than one network read
  Publish("page.html", page);
  ASSERT_TRUE(WriteFileAtomically(target_, "old content that is longer than nothing"));

  const DownloadResult result = DownloadToFile(server_->Url("/page.html"), target_, Short());

  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(ReadFileBytes(target_).value_or(""), page);
  // This must be an ASSERT: reading entry 0 of an empty log would be out of range.
  ASSERT_EQ(server_->requests().size(), 1u);
  const auto headers = server_->requests()[0].headers;
  // at() throws for a missing key. The count() check turns a missing header into a plain mismatch
  // against "".
  EXPECT_EQ(headers.count("cache-control") ? headers.at("cache-control") : "", "no-cache");
  EXPECT_EQ(headers.count("pragma") ? headers.at("pragma") : "", "no-cache");
  // The program names itself and its version.
  EXPECT_EQ(headers.count("user-agent") ? headers.at("user-agent") : "",
            std::string("Tallyroll/") + TALLYROLL_VERSION);
}

TEST_F(HttpTest, RedirectsAreFollowedOnlyWhereTheFirstAddressMayGo) {
  Publish("page.html", "the page");
  // Another loopback address: a different host for the rule, though it is this machine.
  TestHttpServer other(folder_ + "/www", "127.0.0.2");
  server_->SetRedirect("/same.html", server_->Url("/page.html"));
  server_->SetRedirect("/relative.html", "/page.html");
  server_->SetRedirect("/other-host.html", other.Url("/page.html"));
  server_->SetRedirect("/other-port.html", "http://127.0.0.1:1/page.html");
  server_->SetRedirect("/file.html", "file:///etc/hostname");
  server_->SetRedirect("/loop.html", server_->Url("/loop.html"));

  for (const char* path : {"/same.html", "/relative.html"}) {
    SCOPED_TRACE(path);
    const DownloadResult result = DownloadToFile(server_->Url(path), target_, Short());
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(ReadFileBytes(target_).value_or(""), "the page");
  }
  // The loop above left a downloaded page at target_, so the check for no file also shows that a
  // refused redirect removes what was there before.
  for (const char* path : {"/other-host.html", "/other-port.html", "/file.html"}) {
    SCOPED_TRACE(path);
    const DownloadResult result = DownloadToFile(server_->Url(path), target_, Short());
    // The exact code matters: a failed connection to port 1 would also be an error, but not this
    // one.
    EXPECT_EQ(result.code, kDownloadUntrustedRedirect) << result.error;
    EXPECT_FALSE(FileExists(target_));
  }
  // An empty log means the redirect was refused before the second host was contacted, not after
  // its answer came.
  EXPECT_TRUE(other.requests().empty());
  // Each hop stays on the same loopback host and port, which the redirect rule allows, so the
  // endless chain has to be ended by some other limit.
  const DownloadResult loop = DownloadToFile(server_->Url("/loop.html"), target_, Short());
  EXPECT_FALSE(loop.ok());
  EXPECT_FALSE(FileExists(target_));

  // Redirect rule by itself: HTTPS is always trusted, plain HTTP only on the same loopback
  // host and port, never under https_only.
  EXPECT_TRUE(IsTrustedRedirect("https://a.example/x", "https://b.example/y", true));
  EXPECT_TRUE(IsTrustedRedirect("http://a.example/x", "https://b.example/y", false));
  EXPECT_FALSE(IsTrustedRedirect("https://a.example/x", "http://a.example/y", false));
  EXPECT_FALSE(IsTrustedRedirect("http://a.example/x", "http://a.example/y", false));
  // Port 80 is the default for http, so the address without a port counts as the same port.
  EXPECT_TRUE(IsTrustedRedirect("http://127.0.0.1:80/x", "http://127.0.0.1/y", false));
  EXPECT_FALSE(IsTrustedRedirect("http://127.0.0.1:80/x", "http://127.0.0.1/y", true));
  // Hosts are compared as written: both names mean loopback, yet they differ, so the redirect is
  // refused.
  EXPECT_FALSE(IsTrustedRedirect("http://127.0.0.1/x", "http://localhost/y", false));
}

TEST_F(HttpTest, StopRequestAndDeadlineEndAStalledTransfer) {
  server_->SetMode("/stall.html", TestHttpServer::Mode::kStall);
  const std::size_t before = server_->requests().size();
  DownloadOptions options;  // the long default limits: only the stop or the deadline end it
  bool stop = false;
  options.stop_requested = [&stop] { return stop; };
  std::thread presser([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
  });
  auto start = std::chrono::steady_clock::now();
  DownloadResult result = DownloadToFile(server_->Url("/stall.html"), target_, options);
  // The thread writes to stop through a reference, and destroying a thread that was not joined
  // ends the program, so the join comes before anything can leave this scope.
  presser.join();
  EXPECT_EQ(result.code, kDownloadStopped);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_FALSE(FileExists(target_));

  // stop is still true. With the callback left in place, the second download would end as stopped
  // and not by its deadline.
  options.stop_requested = nullptr;
  start = std::chrono::steady_clock::now();
  options.deadline = start + std::chrono::milliseconds(500);
  result = DownloadToFile(server_->Url("/stall.html"), target_, options);
  EXPECT_EQ(result.code, kDownloadDeadline);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  // A deadline already gone sends no request at all. (The one above may end a little before
  // its deadline, libcurl's timers being coarse, so this one is set well in the past.)
  options.deadline = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  // The server logs a stalled request when it gets to read it, which may be after the client
  // gave up: wait for both before counting.
  for (int i = 0; i < 500 && server_->requests().size() < before + 2; ++i) {
    // At most 500 waits of 10 ms, about 5 seconds, so a request that is never logged cannot hang
    // the test.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Counted after the wait, so that a late log entry from the two earlier downloads is not taken
  // for a new request.
  const std::size_t asked = server_->requests().size();
  EXPECT_EQ(DownloadToFile(server_->Url("/stall.html"), target_, options).code, kDownloadDeadline);
  EXPECT_EQ(server_->requests().size(), asked);
}

TEST_F(HttpTest, EveryFailureLeavesNoFileAndEndsInTime) {
  using Mode = TestHttpServer::Mode;
  struct Case {
    const char* what;
    Mode mode;
  };
  const Case cases[] = {
      {"missing file", Mode::kServe},     {"404", Mode::kNotFound},
      {"500", Mode::kServerError},        {"stall", Mode::kStall},
      {"close early", Mode::kCloseEarly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One path changes its behaviour each round. Nothing is published under this name, so plain
    // serving is the missing file case.
    server_->SetMode("/gone.html", c.mode);
    // A stale file is put back every round, so its absence afterwards shows that a failure deletes
    // the old file and does not merely skip writing a new one.
    ASSERT_TRUE(WriteFileAtomically(target_, "stale"));
    const auto start = std::chrono::steady_clock::now();
    const DownloadResult result = DownloadToFile(server_->Url("/gone.html"), target_, Short());
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.code, 0);
    EXPECT_FALSE(FileExists(target_));
    EXPECT_LT(took, std::chrono::seconds(5));
  }
}

TEST_F(HttpTest, SizeCapRefusesALargerAnswer) {
  Publish("big.html", std::string(5000, 'a'));
  DownloadOptions options = Short();
  options.max_bytes = 4096;
  EXPECT_FALSE(DownloadToFile(server_->Url("/big.html"), target_, options).ok());
  EXPECT_FALSE(FileExists(target_));
  // The cap is inclusive: 5000 bytes pass a cap of 5000, while the same body was refused at 4096.
  options.max_bytes = 5000;
  EXPECT_TRUE(DownloadToFile(server_->Url("/big.html"), target_, options).ok());
}

TEST_F(HttpTest, RefusedConnectionAndForbiddenSchemesFail) {
  // The port is read first because the reset destroys the object that knows it.
  const int port = server_->port();
  server_.reset();  // nothing listens there any more
  EXPECT_FALSE(
      DownloadToFile("http://127.0.0.1:" + std::to_string(port) + "/x", target_, Short()).ok());

  DownloadOptions secure = Short();
  secure.https_only = true;
  EXPECT_FALSE(DownloadToFile("http://127.0.0.1:1/x", target_, secure).ok());
  EXPECT_FALSE(DownloadToFile("file:///etc/hostname", target_, Short()).ok());
  EXPECT_FALSE(FileExists(target_));
}

TEST(HttpUrlTest, LoopbackAddresses) {
  struct Case {
    const char* url;
    bool loopback;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/app1/", true},
      {"https://localhost/x", true},
      {"http://[::1]:99/", true},
      {"http://127.0.0.1.example.com/", false},
      {"http://127.0.0.1@example.com/", false},
      {"https://example.com/", false},
      {"ftp://127.0.0.1/", false},
      {"not a url", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLoopbackUrl(c.url), c.loopback) << c.url;
}

}  // namespace
}  // namespace tallyroll
