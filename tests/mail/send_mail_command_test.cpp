/*
 * Tests the command that mails a body file: SendMailCommand reads the file, sends one mail and
 * returns 0 with a line on out, or 1 with a line on err. The reason for a failure goes to the
 * prompter and not to the streams, so the tests look at both. Its two helpers, BodyFileText for
 * the file's encoding and SplitBodyText for its lines, are also tested alone, without a server.
 */
#include "mail/send_mail_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "iso2022jp.h"
#include "platform/fileio.h"
#include "platform/text.h"
#include "support/recording_prompter.h"
#include "support/smtp_server.h"

namespace tallyroll {
namespace {

namespace fs = std::filesystem;

// Milliseconds: two seconds to connect, 600 for a reply.
const SmtpTimeouts kQuick{2000, 600};

// Gives each test a new folder under /tmp and removes it with its contents afterwards, so the body
// files of one test cannot reach another.
class SendMailCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so it needs a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/tallyroll-mailcmd-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    home_ = folder;
  }
  void TearDown() override { fs::remove_all(home_); }
  std::string home_;
};

TEST_F(SendMailCommandTest, MailsTheCp932BodyFileAndPrintsTheOutcome) {
#ifdef _WIN32
  GTEST_SKIP() << "the SMTP test server runs Python's aiosmtpd, a Linux program";
#else
  SmtpTestServer server;
  ASSERT_TRUE(server.running()) << server.error();
  const std::string body_file = home_ + "/body.txt";
  // The text mixes "\r\n" and a bare "\n" on purpose; both must arrive as "\r\n", as the decoded
  // body below shows.
  ASSERT_TRUE(WriteFileAtomically(body_file, Utf8ToCp932("手動\r\n 結, 3,12\n1予, 3,12\r\n")));
  RecordingPrompter prompter;
  std::ostringstream out;
  std::ostringstream err;

  MailSettings settings{server.address(), "taro@example.jp", "hanako@example.jp", "山田"};
  settings.security = MailSecurity::kNone;
  EXPECT_EQ(SendMailCommand(settings, Utf8ToCp932("2038回Loto6予想"), body_file, prompter, out, err,
                            kQuick),
            0);
  EXPECT_EQ(out.str(), "メールを送信しました。\n");
  EXPECT_EQ(err.str(), "");
  EXPECT_TRUE(prompter.messages.empty()) << prompter.LastMessage();
  const std::vector<std::string> messages = server.Messages();
  ASSERT_EQ(messages.size(), 1u);
  const std::string body = messages[0].substr(messages[0].find("\r\n\r\n") + 4);
  EXPECT_EQ(DecodeIso2022Jp(body),
            std::optional<std::string>("手動\r\n 結, 3,12\r\n1予, 3,12\r\n"));
  // The subject came in CP932 and went out as the plain JIS word.
  EXPECT_NE(
      messages[0].find("\r\nSubject: =?ISO-2022-JP?B?MjAzOBskQjJzGyhCTG90bzYbJEJNPUFbGyhC?= \r\n"),
      std::string::npos)
      << messages[0];
#endif
}

// Three bodies are turned down before a connection is made, and the last mail is refused by the
// server. In each case the command returns 1 and must not print the line that reports success.
TEST_F(SendMailCommandTest, UnreadableBodyNulInTheBodyOrRefusedMailIsNotReportedAsSent) {
#ifdef _WIN32
  GTEST_SKIP() << "the SMTP test server runs Python's aiosmtpd, a Linux program";
#else
  SmtpTestServer server(SmtpTestServer::Mode::kRefuseRcpt);
  ASSERT_TRUE(server.running()) << server.error();
  MailSettings settings{server.address(), "taro@example.jp", "hanako@example.jp", "山田"};
  settings.security = MailSecurity::kNone;

  RecordingPrompter missing;
  std::ostringstream out, err;
  const std::string no_file = home_ + "/none.txt";
  // out and err are used again for the FIFO below, so their contents are compared before that
  // second call adds to them.
  EXPECT_EQ(SendMailCommand(settings, "件名", no_file, missing, out, err, kQuick), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "メールを送信できませんでした。\n");
  EXPECT_EQ(missing.messages, std::vector<std::string>{no_file + "を読み込めません"});
  // A FIFO is refused at once, with the reason.
  RecordingPrompter fifo;
  const std::string fifo_file = home_ + "/body.fifo";
  // Nobody writes to this FIFO, so a plain open for reading would wait without end and hang the
  // test.
  ASSERT_EQ(::mkfifo(fifo_file.c_str(), 0644), 0);
  EXPECT_EQ(SendMailCommand(settings, "件名", fifo_file, fifo, out, err, kQuick), 1);
  EXPECT_EQ(fifo.messages, std::vector<std::string>{
                               fifo_file + "を読み込めません (通常のファイルではありません)"});

  // The text after a NUL would be lost: the file is refused as a whole.
  const std::string nul_file = home_ + "/nul.txt";
  // The length is given because a string built from the literal alone would stop at the NUL. It
  // counts 6 for the first line, 8 with the NUL for the second and 6 for the third, 20 in all.
  ASSERT_TRUE(WriteFileAtomically(nul_file, std::string("first\nsec\0ond\nthird\n", 20)));
  RecordingPrompter nul;
  std::ostringstream nul_out, nul_err;
  EXPECT_EQ(SendMailCommand(settings, "件名", nul_file, nul, nul_out, nul_err, kQuick), 1);
  EXPECT_EQ(nul.messages,
            std::vector<std::string>{
                "本文の2行目にNUL文字（コード0の文字）があるため、送信しませんでした"});
  EXPECT_EQ(nul_err.str(), "メールを送信できませんでした。\n");
  // Has to stand before the last call, the one that does connect.
  EXPECT_TRUE(server.SessionLog().empty());

  RecordingPrompter refused;
  std::ostringstream refused_out, refused_err;
  EXPECT_EQ(SendMailCommand(settings, "件名", "", refused, refused_out, refused_err, kQuick), 1);
  EXPECT_EQ(refused_out.str(), "");
  EXPECT_EQ(refused_err.str(), "メールを送信できませんでした。\n");
  EXPECT_EQ(refused.messages.size(), 1u);
#endif
}

// The same text in three encodings must give the same decoded body. The mark must not turn up as a
// character at the start of the mail.
TEST_F(SendMailCommandTest, BodyFileInUtf8WithOrWithoutMarkArrivesUngarbled) {
#ifdef _WIN32
  GTEST_SKIP() << "the SMTP test server runs Python's aiosmtpd, a Linux program";
#else
  SmtpTestServer server;
  ASSERT_TRUE(server.running()) << server.error();
  MailSettings settings{server.address(), "taro@example.jp", "hanako@example.jp", "山田"};
  settings.security = MailSecurity::kNone;
  const std::string text = "予想の結果\n1予, 3,12\n";
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"utf-8", text},
      {"utf-8 with byte-order mark", "\xEF\xBB\xBF" + text},
      {"cp932", Utf8ToCp932(text)},
  };
  for (const auto& f : files) {
    const std::string body_file = home_ + "/body.txt";
    ASSERT_TRUE(WriteFileAtomically(body_file, f.bytes));
    RecordingPrompter prompter;
    std::ostringstream out, err;
    EXPECT_EQ(SendMailCommand(settings, "件名", body_file, prompter, out, err, kQuick), 0)
        << f.name << err.str() << prompter.LastMessage();
  }
  const std::vector<std::string> messages = server.Messages();
  // One server took the mails of all three rounds, so its list has grown to three.
  ASSERT_EQ(messages.size(), 3u);
  for (const std::string& mail : messages) {
    EXPECT_EQ(DecodeIso2022Jp(mail.substr(mail.find("\r\n\r\n") + 4)),
              std::optional<std::string>("予想の結果\r\n1予, 3,12\r\n"));
  }
#endif
}

TEST(BodyFileText, ValidUtf8IsUtf8AndAnythingElseIsCp932) {
  EXPECT_EQ(BodyFileText("abc"), "abc");
  // The literal is split because a hex escape takes in all hex digits that follow: "\xBFabc" would
  // be read as one oversized escape.
  EXPECT_EQ(BodyFileText("\xEF\xBB\xBF"
                         "abc"),
            "abc");
  EXPECT_EQ(BodyFileText("\xE4\xBA\x88"), "予");
  EXPECT_EQ(BodyFileText(Utf8ToCp932("予想")), "予想");
  // Cut-off, overlong and surrogate forms are no UTF-8.
  EXPECT_EQ(BodyFileText("\xE4\xBA"), Cp932ToUtf8("\xE4\xBA"));
  // An overlong two-byte spelling of "/", which UTF-8 allows only as the single byte 0x2F.
  EXPECT_EQ(BodyFileText("\xC0\xAF"), Cp932ToUtf8("\xC0\xAF"));
  // Has the shape of a three-byte character, but its value is 0xD800, a surrogate.
  EXPECT_EQ(BodyFileText("\xED\xA0\x80"), Cp932ToUtf8("\xED\xA0\x80"));
}

// "\r\n" counts as one line end, and a lone "\n" or "\r" as one each. An empty line in the middle
// is kept, while a line end at the very end of the text opens no further line.
TEST(SplitBodyText, SplitsAtEveryLineEndWithoutATrailingEmptyLine) {
  EXPECT_EQ(SplitBodyText("a\r\nb\nc\rd\r\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitBodyText("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(SplitBodyText("").empty());
}

}  // namespace
}  // namespace tallyroll
