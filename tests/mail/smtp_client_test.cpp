/*
 * Pins down the dialogue SendMail holds with an SMTP server: the exact bytes of header and body,
 * the commands in their order, and the one message the user gets when a step fails. The session
 * tests start an SmtpTestServer in a mode that accepts, refuses, stalls or hangs up, send with the
 * settings from SettingsFor, and then compare the prompter's messages and the server's log and
 * mails with what is expected. Header lines and server text are tested at the end without a
 * server.
 */
#include "mail/smtp_client.h"

#include <gtest/gtest.h>

#include <chrono>

#include "iso2022jp.h"
#include "mail/mail_message.h"
#include "support/recording_prompter.h"
#include "support/smtp_server.h"

namespace tallyroll {
namespace {

using Mode = SmtpTestServer::Mode;

// Short limits, so a server that stalls ends a test within a second.
const SmtpTimeouts kQuick{2000, 600};

// The values are matched by position: server, sender address, recipient address, sender name. All
// are text, so swapping two of them still compiles.
MailSettings SettingsFor(const SmtpTestServer& server) {
  return {server.address(), "taro@example.jp", "hanako@example.jp", "山田太郎"};
}

// The second and third lines mix Japanese with ASCII, so the encoder has to switch character sets
// within a line and not just at its ends.
const std::vector<std::string> kBody = {"過去当選分析", " 結, 3,12,25", "1予, 3,12,25,31,40,43"};

TEST(SendMail, ServerReceivesExactlyTheHeaderAndJisBodyLines) {
  SmtpTestServer server;
  ASSERT_TRUE(server.running()) << server.error();
  RecordingPrompter prompter;

  EXPECT_TRUE(SendMail(SettingsFor(server), "2038回Loto6予想", kBody, prompter, kQuick));
  EXPECT_TRUE(prompter.messages.empty()) << prompter.LastMessage();

  const std::vector<std::string> messages = server.Messages();
  ASSERT_EQ(messages.size(), 1u);
  // This is the complete header, with the blank line that ends it. The space at the end of the
  // Subject line belongs to the expected bytes.
  const std::string header =
      "X-Mailer: Rolltally-Mailer\r\n"
      "Reply-To: taro@example.jp\r\n"
      "From: =?ISO-2022-JP?B?GyRCOzNFREJATzobKEI=?= <taro@example.jp>\r\n"
      "To: hanako@example.jp\r\n"
      "Subject: =?ISO-2022-JP?B?MjAzOBskQjJzGyhCTG90bzYbJEJNPUFbGyhC?= \r\n"
      "\r\n";
  // ESC $ B starts two-byte JIS characters and ESC ( B returns to ASCII. In the second line the
  // leading space stays outside the escapes, and a single character takes the two bytes "7k".
  const std::string body =
      "\x1b$B2a5nEvA*J,@O\x1b(B\r\n"
      " \x1b$B7k\x1b(B, 3,12,25\r\n"
      "1\x1b$BM=\x1b(B, 3,12,25,31,40,43\r\n";
  // The whole mail is compared, so an added header line, a changed order or an extra line end at
  // the close would fail here.
  EXPECT_EQ(messages[0], header + body);

  // A standard decoder gets the Japanese lines back.
  EXPECT_EQ(DecodeIso2022Jp(body),
            std::optional<std::string>(kBody[0] + "\r\n" + kBody[1] + "\r\n" + kBody[2] + "\r\n"));

  // The commands in the form standard servers accept, and a polite end.
  EXPECT_EQ(server.SessionLog(),
            (std::vector<std::string>{"HELO 127.0.0.1", "MAIL FROM:<taro@example.jp>",
                                      "RCPT TO:<hanako@example.jp>", "DATA", "QUIT"}));
}

TEST(SendMail, BodyTextCannotEndTheDataEarly) {
  SmtpTestServer server;
  ASSERT_TRUE(server.running()) << server.error();
  RecordingPrompter prompter;

  // Without the doubled dot the lone "." would end the mail and "after" would be a command.
  const std::vector<std::string> body = {".", ".hidden", "a\r\n.", "after"};
  // Four entries are sent as five lines, because "a\r\n." has a line break inside. Its dot starts
  // a line and needs doubling too.
  ASSERT_TRUE(SendMail(SettingsFor(server), "abc", body, prompter, kQuick))
      << prompter.LastMessage();
  const std::vector<std::string> messages = server.Messages();
  ASSERT_EQ(messages.size(), 1u);
  const std::string& mail = messages[0];
  // The doubled dots exist just on the wire. The server's copy must have single ones again, with
  // "after" still part of the body.
  EXPECT_EQ(mail.substr(mail.find("\r\n\r\n") + 4), ".\r\n.hidden\r\na\r\n.\r\nafter\r\n");
}

TEST(SendMail, ReadsEveryLineOfAReplyBeforeTheNextCommand) {
  // Taking "250-..." for the whole reply would leave "250 HELP" to answer MAIL FROM, and the
  // replies would run one step behind until DATA got "250" instead of "354".
  SmtpTestServer server(Mode::kMultilineHelo);
  ASSERT_TRUE(server.running()) << server.error();
  RecordingPrompter prompter;
  // Success is enough as proof: with the replies out of step, the client would see the wrong code
  // at DATA and give up.
  EXPECT_TRUE(SendMail(SettingsFor(server), "abc", kBody, prompter, kQuick))
      << prompter.LastMessage();
  EXPECT_EQ(server.Messages().size(), 1u);
}

TEST(SendMail, RefusalsStallsAndLostConnectionsTellTheUserAndSendNothing) {
  // After a refusal the connection still works, so the client says QUIT. After a stall or a closed
  // connection nobody is there to answer, and for those rows the end of the log is not checked. In
  // the 553 row the user gets the login error without the server's text.
  const struct {
    Mode mode;
    std::string message_start;  // the whole message when reply is empty
    std::string reply;          // the server's reply quoted in the message
    bool quits;                 // the client still ends the session with QUIT
  } cases[] = {
      {Mode::kRefuseMail, "メールサーバーが差出人メールアドレスを受け付けませんでした。",
       "550 5.7.1 Sender rejected", true},
      {Mode::kAuth553, "認証エラーがありました", "", true},
      {Mode::kRefuseRcpt, "メールサーバーが送信先メールアドレスを受け付けませんでした。",
       "550 5.1.1 <hanako@example.jp>: Recipient address rejected", true},
      {Mode::kRefuseData, "メールサーバーがメールの送信を受け付けませんでした。",
       "554 5.5.1 Data refused", true},
      {Mode::kRefuseMessage, "メールサーバーがメールを受け付けませんでした。",
       "554 5.6.0 Message content rejected", true},
      {Mode::kStallData, "メールサーバーから1秒以内に応答がありませんでした", "", false},
      {Mode::kStallGreeting, "メールサーバーから1秒以内に応答がありませんでした", "", false},
      {Mode::kCloseGreeting, "メールサーバーとの接続が切れました", "", false},
  };
  for (const auto& c : cases) {
    SmtpTestServer server(c.mode);
    ASSERT_TRUE(server.running()) << server.error();
    RecordingPrompter prompter;
    const auto start = std::chrono::steady_clock::now();

    EXPECT_FALSE(SendMail(SettingsFor(server), "件名", kBody, prompter, kQuick)) << c.message_start;

    // Far above the limits in kQuick, to allow for a slow machine, but a client that waited
    // without a limit would be caught.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Stops here if the count is wrong, since messages[0] below must exist. It also shows that one
    // failure gives one message.
    ASSERT_EQ(prompter.messages.size(), 1u) << c.message_start;
    if (c.reply.empty()) {
      EXPECT_EQ(prompter.messages[0], c.message_start);
    } else {
      EXPECT_EQ(prompter.messages[0], c.message_start + "\n" + c.reply);
    }
    // This holds for kRefuseMessage as well, where the refusal comes only after the text was sent.
    EXPECT_TRUE(server.Messages().empty()) << c.message_start;
    const std::vector<std::string> log = server.SessionLog();
    if (c.quits) {
      // back() on an empty log would be undefined, so this must stop the test first.
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log.back(), "QUIT") << c.message_start;
    }
    if (c.mode == Mode::kAuth553) {
      // QUIT follows the refused sender at once.
      EXPECT_EQ(
          log, (std::vector<std::string>{"HELO 127.0.0.1", "MAIL FROM:<taro@example.jp>", "QUIT"}));
    }
  }
}

// The loopback address, not a name: no test leans on the machine's hosts file.
TEST(SendMail, ServerIsGreetedByItsHostWithoutThePort) {
  SmtpTestServer server;
  ASSERT_TRUE(server.running()) << server.error();
  RecordingPrompter prompter;
  MailSettings settings = SettingsFor(server);
  // The port is needed to reach the server but must not get into HELO, which names the host alone.
  settings.server = "127.0.0.1:" + std::to_string(server.port());
  EXPECT_TRUE(SendMail(settings, "abc", kBody, prompter, kQuick)) << prompter.LastMessage();
  const std::vector<std::string> log = server.SessionLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "HELO 127.0.0.1");
  EXPECT_EQ(server.Messages().size(), 1u);
}

TEST(SendMail, UnreachableOrUnknownServerIsReported) {
  RecordingPrompter prompter;
  // The address is fine but nothing should be listening on the port, so connecting fails after the
  // lookup has worked.
  MailSettings settings{"127.0.0.1:" + std::to_string(SmtpTestServer::UnusedPort()),
                        "taro@example.jp", "hanako@example.jp", "山田"};
  EXPECT_FALSE(SendMail(settings, "件名", kBody, prompter, kQuick));
  EXPECT_EQ(prompter.messages, std::vector<std::string>{"サーバーソケットに接続失敗"});

  // "abc" is no number and 70000 is above 65535, so neither is split off as a port. The whole text
  // is looked up as a host name, and the message quotes it unchanged.
  for (const char* name : {"no-such-host.invalid", "127.0.0.1:abc", "127.0.0.1:70000"}) {
    RecordingPrompter unknown;
    settings.server = name;
    EXPECT_FALSE(SendMail(settings, "件名", kBody, unknown, kQuick));
    EXPECT_EQ(unknown.messages, std::vector<std::string>{std::string(name) + "が見つかりません"});
  }
}

TEST(SendMail, FieldsThatWouldBreakTheDialogueAreRefusedBeforeConnecting) {
  SmtpTestServer server;
  ASSERT_TRUE(server.running()) << server.error();
  const MailSettings good = SettingsFor(server);
  // Each row fills the settings by position and replaces one of the four good values. The bad
  // sender address shows what is at stake: it closes the bracket itself, and its second line would
  // reach the server as a further RCPT TO.
  const struct {
    std::string_view name;
    MailSettings settings;
    std::string subject;
    std::string message;
  } cases[] = {
      {"empty server",
       {"", good.from_address, good.to_address, good.sender_name},
       "件名",
       "サーバーアドレスを入力してください。"},
      {"line break in server",
       {good.server + "\r\nRSET", good.from_address, good.to_address, good.sender_name},
       "件名",
       "サーバーアドレスに改行を含めることはできません"},
      {"line break in sender address",
       {good.server, "a@b>\r\nRCPT TO:<x@y", good.to_address, good.sender_name},
       "件名",
       "差出人メールアドレスに改行を含めることはできません"},
      {"line break in recipient address",
       {good.server, good.from_address, "x@y\nBcc: z@w", good.sender_name},
       "件名",
       "送信先メールアドレスに改行を含めることはできません"},
      {"line break in sender name",
       {good.server, good.from_address, good.to_address, "山田\r"},
       "件名",
       "お名前に改行を含めることはできません"},
      {"line break in subject", good, "件名\r\nBcc: z@w", "件名に改行を含めることはできません"},
      {"empty sender address",
       {good.server, "", good.to_address, good.sender_name},
       "件名",
       "差出人メールアドレスを入力してください"},
      {"empty recipient address",
       {good.server, good.from_address, "", good.sender_name},
       "件名",
       "送信先メールアドレスを入力してください"},
  };
  for (const auto& c : cases) {
    RecordingPrompter prompter;
    EXPECT_FALSE(SendMail(c.settings, c.subject, kBody, prompter, kQuick)) << c.name;
    EXPECT_EQ(prompter.messages, std::vector<std::string>{c.message}) << c.name;
  }
  // The server was ready during all the rows, so its empty log shows that the fields are checked
  // before the first command.
  EXPECT_TRUE(server.SessionLog().empty());
  EXPECT_TRUE(server.Messages().empty());
}

TEST(MailHeaderLines, ReplyToOnlyWithSenderAddressAndEmptyNameGivesEmptyWord) {
  // Sender address and sender name are both empty: the first drops the Reply-To line, the second
  // leaves the encoded word without content.
  MailSettings settings{"mail.example.jp", "", "hanako@example.jp", ""};
  EXPECT_EQ(MailHeaderLines(settings, "abcd"),
            (std::vector<std::string>{"X-Mailer: Rolltally-Mailer\r\n",
                                      "From: =?ISO-2022-JP?B?"
                                      "?= <>\r\n",
                                      "To: hanako@example.jp\r\n",
                                      "Subject: =?ISO-2022-JP?B?YWJjZA==?= \r\n", "\r\n"}));
}

TEST(ParseServerText, SplitsAPortOnlyWhereItIsUnambiguous) {
  const struct {
    const char* text;
    const char* host;
    // 0 means that no port was split off, and the host is then the full text, apart from the
    // brackets in "[::1]". So "host:0" and "host:" keep their colon, while "[::1]:2525" gives the
    // host "::1" and port 2525.
    int port;
  } cases[] = {
      {"mail.example.jp", "mail.example.jp", 0},
      {"127.0.0.1:2525", "127.0.0.1", 2525},
      {"mail.example.jp:587", "mail.example.jp", 587},
      {"host:0", "host:0", 0},
      {"host:65536", "host:65536", 0},
      {"host:25x", "host:25x", 0},
      {"host:", "host:", 0},
      {"::1", "::1", 0},
      {"[::1]:2525", "::1", 2525},
      {"[::1]", "::1", 0},
  };
  for (const auto& c : cases) {
    ServerAddress parsed = ParseServerText(c.text);
    EXPECT_EQ(parsed.host, c.host) << c.text;
    EXPECT_EQ(parsed.port, c.port) << c.text;
  }
}

}  // namespace
}  // namespace tallyroll
