/*
 * Sends mails with SendMail, and with DeliverMail where a stop is needed, to a loopback SMTP
 * server whose mode and TLS setting decide where it refuses, stalls or closes. Three records are
 * compared: the messages that arrived, the session log of commands, and the texts shown to the
 * user. A failure has to give one message and deliver nothing, and an empty log proves that a
 * check came before the connection. The tests at the end call the helpers for header lines, dates,
 * addresses and server texts without a server.
 */
#include "mail/send_mail.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <thread>

#include "iso2022jp.h"
#include "mail/mail_message.h"
#include "support/recording_prompter.h"
#include "support/smtp_server.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

using Mode = SmtpTestServer::Mode;
using Tls = SmtpTestServer::Tls;

// Short limits, so a server that stalls ends a test within a second or two.
const SmtpTimeouts kQuick{2000, 600};

// For a server that offers no TLS. The security is set explicitly to none, since an attempt at
// STARTTLS would stop before the mail.
MailSettings PlainSettingsFor(const SmtpTestServer& server) {
  MailSettings settings{server.address(), "taro@example.jp", "hanako@example.jp", "山田太郎"};
  settings.security = MailSecurity::kNone;
  return settings;
}

// The CA file comes from the server itself, because its certificate is self-signed and no system
// CA vouches for it. The user is taro, so a server that checks logins must be created with "taro:"
// and the password.
MailSettings TlsSettingsFor(const SmtpTestServer& server, MailSecurity security,
                            const std::string& password) {
  MailSettings settings{server.address(), "taro@example.jp", "hanako@example.jp", "山田太郎"};
  settings.security = security;
  settings.user = "taro";
  settings.ca_file = server.ca_file();
  // Becomes the shell command printf '%s\n' 'password'. The quotes keep a password with a blank in
  // one piece, so the password must not contain a single quote.
  settings.password_command = "printf '%s\\n' '" + password + "'";
  return settings;
}

const std::vector<std::string> kBody = {"過去当選分析", " 結, 3,12,25", "1予, 3,12,25,31,40,43"};
// The bytes kBody must have on the wire. ESC $ B switches to two-byte JIS and ESC ( B back to
// ASCII, and each line is back in ASCII before its line break.
const std::string kJisBody =
    "\x1b$B2a5nEvA*J,@O\x1b(B\r\n"
    " \x1b$B7k\x1b(B, 3,12,25\r\n"
    "1\x1b$BM=\x1b(B, 3,12,25,31,40,43\r\n";

// Keeps the line break of the last header line, so patterns with "\r\n" at both ends match that
// line as well.
std::string HeaderOf(const std::string& mail) {
  return mail.substr(0, mail.find("\r\n\r\n") + 2);
}
// Starts after the four characters of the blank line and keeps the body's final line break.
std::string BodyOf(const std::string& mail) {
  return mail.substr(mail.find("\r\n\r\n") + 4);
}

// The header lines every mail carries after the classic ones, with the two that change from
// mail to mail checked by their form.
void ExpectStandardHeaders(const std::string& header) {
  EXPECT_TRUE(std::regex_search(
      header, std::regex("\r\nDate: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-9]{1,2} "
                         "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) 20[0-9]{2} "
                         "[0-9]{2}:[0-9]{2}:[0-9]{2} [+-][0-9]{4}\r\n")))
      << header;
  // The part after the @ repeats the domain of the sender address, so this helper suits mails sent
  // from an example.jp address.
  EXPECT_TRUE(
      std::regex_search(header, std::regex("\r\nMessage-ID: <[0-9A-Za-z.]+@example\\.jp>\r\n")))
      << header;
  // The three lines must follow each other in this order. The charset is fixed, so use this helper
  // only for bodies that ISO-2022-JP can carry.
  EXPECT_NE(header.find("\r\nMIME-Version: 1.0\r\n"
                        "Content-Type: text/plain; charset=ISO-2022-JP\r\n"
                        "Content-Transfer-Encoding: 7bit\r\n"),
            std::string::npos)
      << header;
}

TEST(SendMail, PlainFormDeliversTheClassicHeaderLinesAndBodyBytesWithTheNewHeaders) {
  SmtpTestServer server;
  ASSERT_TRUE(server.running()) << server.error();
  RecordingPrompter prompter;

  EXPECT_TRUE(SendMail(PlainSettingsFor(server), "2038回Loto6予想", kBody, prompter, kQuick));
  EXPECT_TRUE(prompter.messages.empty()) << prompter.LastMessage();

  const std::vector<std::string> messages = server.Messages();
  ASSERT_EQ(messages.size(), 1u);
  const std::string classic =
      "X-Mailer: Rolltally-Mailer\r\n"
      "Reply-To: taro@example.jp\r\n"
      "From: =?ISO-2022-JP?B?GyRCOzNFREJATzobKEI=?= <taro@example.jp>\r\n"
      "To: hanako@example.jp\r\n"
      "Subject: =?ISO-2022-JP?B?MjAzOBskQjJzGyhCTG90bzYbJEJNPUFbGyhC?= \r\n";
  // Compared from the first byte on, so no line may come before X-Mailer and the order of these
  // five is fixed, down to the blank that ends the Subject line.
  EXPECT_EQ(messages[0].substr(0, classic.size()), classic);
  ExpectStandardHeaders(HeaderOf(messages[0]));
  EXPECT_EQ(BodyOf(messages[0]), kJisBody);
  // The body is checked twice: its bytes against kJisBody above, and here its decoded text against
  // the lines that went in.
  EXPECT_EQ(DecodeIso2022Jp(BodyOf(messages[0])),
            std::optional<std::string>(kBody[0] + "\r\n" + kBody[1] + "\r\n" + kBody[2] + "\r\n"));

  // No STARTTLS, no login: the plain form says only what it always said.
  const std::vector<std::string> log = server.SessionLog();
  // The comparison below reaches for entries 1 to 3, so a shorter log has to end the test here.
  ASSERT_GE(log.size(), 4u);
  // Only the command word is checked, as the name sent with it is not fixed.
  EXPECT_EQ(log[0].substr(0, 5), "EHLO ");
  EXPECT_EQ(std::vector<std::string>(log.begin() + 1, log.begin() + 4),
            (std::vector<std::string>{"MAIL FROM:<taro@example.jp>", "RCPT TO:<hanako@example.jp>",
                                      "DATA"}));
}

// Two stamps made one right after the other must differ, so the time in seconds alone would not be
// enough for an id.
TEST(SendMail, EachMailHasItsOwnMessageId) {
  const MailStamp first = MakeMailStamp("taro@example.jp");
  const MailStamp second = MakeMailStamp("taro@example.jp");
  EXPECT_NE(first.message_id, second.message_id);
  // An address without an @ has no domain to offer, so localhost takes its place.
  const std::string fallback = MakeMailStamp("no-domain").message_id;
  EXPECT_EQ(fallback.substr(fallback.find('@')), "@localhost>");
}

TEST(SendMail, BodyTextCannotEndTheDataEarly) {
  SmtpTestServer server;
  ASSERT_TRUE(server.running()) << server.error();
  RecordingPrompter prompter;

  // Without the doubled dot on the wire the lone "." would end the mail and "after" would be a
  // command.
  const std::vector<std::string> body = {".", ".hidden", "a\r\n.", "after"};
  ASSERT_TRUE(SendMail(PlainSettingsFor(server), "abc", body, prompter, kQuick))
      << prompter.LastMessage();
  const std::vector<std::string> messages = server.Messages();
  ASSERT_EQ(messages.size(), 1u);
  // The server has taken the doubled dots off again, so the text is as typed. The element "a\r\n."
  // arrives as two lines, which shows that a dot is doubled after a break inside an element too.
  EXPECT_EQ(BodyOf(messages[0]), ".\r\n.hidden\r\na\r\n.\r\nafter\r\n");
}

TEST(SendMail, EveryAddressOfTheRecipientListGetsItsOwnRecipientCommand) {
  SmtpTestServer server;
  ASSERT_TRUE(server.running()) << server.error();
  RecordingPrompter prompter;
  MailSettings settings = PlainSettingsFor(server);
  // Entries are split at commas and trimmed, and the empty ones left by the trailing commas are
  // dropped. The To line is put together again from the two that remain.
  settings.to_address = "hanako@example.jp, jiro@example.com,,";
  ASSERT_TRUE(SendMail(settings, "abc", kBody, prompter, kQuick)) << prompter.LastMessage();
  const std::vector<std::string> log = server.SessionLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "RCPT TO:<hanako@example.jp>"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "RCPT TO:<jiro@example.com>"), 1);
  ASSERT_EQ(server.Messages().size(), 1u);
  EXPECT_NE(server.Messages()[0].find("\r\nTo: hanako@example.jp, jiro@example.com\r\n"),
            std::string::npos);
}

// The message's first line, its line naming the server and the failed step, and the rest.
struct FailureText {
  std::string cause;
  std::string where;
  std::string rest;
};
// Cuts at the first two line feeds only: "a\nb\nc\nd" gives a, b and "c\nd". Parts that are
// missing come back empty, so a shorter message fails in a comparison and not in the splitting.
FailureText SplitFailure(const std::string& message) {
  const std::size_t first = message.find('\n');
  const std::size_t second = message.find('\n', first + 1);
  // Must come before the use of second: without a first line feed, first + 1 has wrapped round to
  // 0 and second means nothing.
  if (first == std::string::npos) return {message, "", ""};
  if (second == std::string::npos) return {message.substr(0, first), message.substr(first + 1), ""};
  return {message.substr(0, first), message.substr(first + 1, second - first - 1),
          message.substr(second + 1)};
}
// Rebuilds the second line of a failure message. The gap before 手順 is a full-width space and has
// to stay one.
std::string Where(const SmtpTestServer& server, const std::string& step) {
  return "サーバー: 127.0.0.1:" + std::to_string(server.port()) + "　手順: " + step;
}

// Each row breaks the dialogue at one step. The 553 reply comes at MAIL FROM like the refused
// sender, yet it must be told as a login error, so the reply decides the cause and not the step
// alone. The reply limit of 600 ms appears in the messages as 1 second.
TEST(SendMail, RefusalsStallsAndLostConnectionsTellTheCauseServerAndStepAndSendNothing) {
  const struct {
    Mode mode;
    std::string cause;
    std::string step;
    std::string reply;  // the server's words, which the message repeats
    bool quit;          // the session is ended with QUIT
  } cases[] = {
      {Mode::kRefuseMail, "メールサーバーが差出人メールアドレスを受け付けませんでした。",
       "差出人の指定（MAIL FROM）", "550 5.7.1 Sender rejected", true},
      {Mode::kAuth553, "認証エラーがありました", "差出人の指定（MAIL FROM）",
       "553 5.7.1 Authentication required", true},
      {Mode::kRefuseRcpt, "メールサーバーが送信先メールアドレスを受け付けませんでした。",
       "送信先の指定（RCPT TO）", "550 5.1.1 <hanako@example.jp>: Recipient address rejected",
       true},
      {Mode::kRefuseData, "メールサーバーがメールの送信を受け付けませんでした。",
       "本文の送信開始（DATA）", "554 5.5.1 Data refused", true},
      {Mode::kRefuseMessage, "メールサーバーがメールを受け付けませんでした。", "本文の送信",
       "554 5.6.0 Message content rejected", true},
      {Mode::kStallData, "メールサーバーから1秒以内に応答がありませんでした", "本文の送信", "",
       false},
      {Mode::kStallGreeting, "メールサーバーから1秒以内に応答がありませんでした",
       "最初の応答（グリーティング）の待機", "", false},
      {Mode::kCloseGreeting, "メールサーバーとの接続が切れました",
       "最初の応答（グリーティング）の待機", "", false},
  };
  // A new server for each row, as the mode is fixed when it is created.
  for (const auto& c : cases) {
    SmtpTestServer server(c.mode);
    ASSERT_TRUE(server.running()) << server.error();
    RecordingPrompter prompter;
    const auto start = std::chrono::steady_clock::now();

    EXPECT_FALSE(SendMail(PlainSettingsFor(server), "件名", kBody, prompter, kQuick)) << c.cause;

    // The limits add up to well under five seconds, so a longer run means that one of them did not
    // take hold.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_EQ(prompter.messages.size(), 1u) << c.cause;
    const FailureText text = SplitFailure(prompter.messages[0]);
    EXPECT_EQ(text.cause, c.cause);
    EXPECT_EQ(text.where, Where(server, c.step)) << c.cause;
    // An empty reply matches at 0 whatever the text is, so rows without a server reply do not test
    // the rest.
    EXPECT_EQ(text.rest.rfind(c.reply, 0), 0u) << prompter.messages[0];
    EXPECT_TRUE(server.Messages().empty()) << c.cause;
    // Refusals leave a working connection that is closed politely. For the stalled and closed rows
    // the log is not examined.
    if (c.quit) {
      const std::vector<std::string> log = server.SessionLog();
      ASSERT_FALSE(log.empty()) << c.cause;
      EXPECT_EQ(log.back(), "QUIT") << c.cause;
    }
  }
}

TEST(SendMail, AServerThatNeverGreetsIsReportedWithTheLimitThatRanOut) {
  // Until the login is done the connection limit holds too: here it runs out first.
  SmtpTestServer server(Mode::kStallGreeting);
  ASSERT_TRUE(server.running()) << server.error();
  RecordingPrompter prompter;
  // One second for the connection and four for a reply: the message must say 1 second, as 4 would
  // mean that the wrong limit was reported.
  EXPECT_FALSE(
      SendMail(PlainSettingsFor(server), "件名", kBody, prompter, SmtpTimeouts{1000, 4000}));
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(SplitFailure(prompter.messages[0]).cause,
            "メールサーバーから1秒以内に応答がありませんでした");

  // Implicit TLS against it: the connection stands, the handshake is not answered.
  MailSettings tls = PlainSettingsFor(server);
  // With this choice the handshake starts right after connecting, before any greeting is read, so
  // the same silent server now fails at the TLS step.
  tls.security = MailSecurity::kTls;
  RecordingPrompter tls_prompter;
  EXPECT_FALSE(SendMail(tls, "件名", kBody, tls_prompter, kQuick));
  ASSERT_EQ(tls_prompter.messages.size(), 1u);
  const FailureText text = SplitFailure(tls_prompter.messages[0]);
  EXPECT_EQ(text.cause, "メールサーバーから1秒以内にTLSの応答がありませんでした");
  EXPECT_EQ(text.where, Where(server, "TLS での暗号化の開始"));
}

// Stalls before the first command and after the mail text are both covered. The limits are a
// minute each, so a wait that ignored the stop would be plain from the running time.
TEST(SendMail, AStopEndsTheWaitForAServerThatDoesNotAnswer) {
  // Limits far beyond the test's patience: only the stop can end these in time.
  const SmtpTimeouts patient{60000, 60000};
  for (Mode mode : {Mode::kStallGreeting, Mode::kStallData}) {
    SmtpTestServer server(mode);
    ASSERT_TRUE(server.running()) << server.error();
    const auto start = std::chrono::steady_clock::now();
    SendMailOptions options;
    options.timeouts = patient;
    // Turns true 300 ms after the round began. It is asked again during the wait, so it must be
    // quick and must stay true once it has been.
    options.stop_requested = [&] {
      return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300);
    };
    // DeliverMail takes the options with the stop and returns the outcome, so no prompter is
    // involved.
    const MailOutcome outcome = DeliverMail(PlainSettingsFor(server), "件名", kBody, options);
    EXPECT_FALSE(outcome.sent);
    // Only the stop gives this message: the limits would have said they ran out.
    EXPECT_EQ(outcome.message, "メールの送信を中止しました。");
    EXPECT_TRUE(server.Messages().empty());
  }
}

// Settings without encryption meet a server that insists on it. It turns MAIL FROM down, and the
// message has to give its words as well as advice on which setting to change.
TEST(SendMail, AServerThatWantsStartTlsIsToldApartFromOneThatWantsALogin) {
  SmtpTestServer server(Mode::kAccept, Tls::kStartTls);
  ASSERT_TRUE(server.running()) << server.error();
  RecordingPrompter prompter;
  EXPECT_FALSE(SendMail(PlainSettingsFor(server), "件名", kBody, prompter, kQuick));
  ASSERT_EQ(prompter.messages.size(), 1u);
  const FailureText text = SplitFailure(prompter.messages[0]);
  EXPECT_EQ(text.cause, "メールサーバーが暗号化（STARTTLS）を求めたため、送信できませんでした");
  EXPECT_EQ(text.where, Where(server, "差出人の指定（MAIL FROM）"));
  EXPECT_NE(text.rest.find("STARTTLS command first"), std::string::npos) << text.rest;
  EXPECT_NE(text.rest.find("暗号化の方式を STARTTLS"), std::string::npos) << text.rest;
  EXPECT_EQ(server.SessionLog().back(), "QUIT");
}

TEST(SendMail, HostNameIsResolved) {
  SmtpTestServer server;
  ASSERT_TRUE(server.running()) << server.error();
  RecordingPrompter prompter;
  MailSettings settings = PlainSettingsFor(server);
  // The server's own address is numeric, so the name has to be put in by hand to bring the lookup
  // into play.
  settings.server = "localhost:" + std::to_string(server.port());
  EXPECT_TRUE(SendMail(settings, "abc", kBody, prompter, kQuick)) << prompter.LastMessage();
  EXPECT_EQ(server.Messages().size(), 1u);
}

TEST(SendMail, PortSettingWinsOverTheServerText) {
  SmtpTestServer server;
  ASSERT_TRUE(server.running()) << server.error();
  RecordingPrompter prompter;
  MailSettings settings = PlainSettingsFor(server);
  // Nothing listens on the port in the text, so the mail can arrive only if the separate port
  // setting is used.
  settings.server = "127.0.0.1:" + std::to_string(SmtpTestServer::UnusedPort());
  settings.port = server.port();
  EXPECT_TRUE(SendMail(settings, "abc", kBody, prompter, kQuick)) << prompter.LastMessage();
  EXPECT_EQ(server.Messages().size(), 1u);
}

TEST(SendMail, UnreachableUnknownOrMalformedServerIsReported) {
  RecordingPrompter prompter;
  // The port is free, so the connection is refused at once and no limit has to run out.
  MailSettings settings{"127.0.0.1:" + std::to_string(SmtpTestServer::UnusedPort()),
                        "taro@example.jp", "hanako@example.jp", "山田"};
  settings.security = MailSecurity::kNone;
  EXPECT_FALSE(SendMail(settings, "件名", kBody, prompter, kQuick));
  ASSERT_EQ(prompter.messages.size(), 1u);
  const FailureText text = SplitFailure(prompter.messages[0]);
  EXPECT_EQ(text.cause, "サーバーソケットに接続失敗");
  EXPECT_EQ(text.where, "サーバー: " + settings.server + "　手順: 接続");
  EXPECT_NE(text.rest.find("ポート"), std::string::npos) << text.rest;

  // A server text that would put a user name or a path into the address is no host either.
  for (const char* name : {"no-such-host.invalid", "localhost:abc", "localhost:70000",
                           "user@127.0.0.1", "127.0.0.1/x"}) {
    RecordingPrompter unknown;
    settings.server = name;
    EXPECT_FALSE(SendMail(settings, "件名", kBody, unknown, kQuick));
    ASSERT_EQ(unknown.messages.size(), 1u);
    // The text is named whole: "localhost:70000" is not split, because 70000 is no port, and is
    // therefore looked for as a host name.
    EXPECT_EQ(SplitFailure(unknown.messages[0]).cause, std::string(name) + "が見つかりません");
  }
}

// Goes through the checks that come before a connection. One server is kept for all cases, and its
// log is looked at once at the end: a single connection from any of them would show up there.
TEST(SendMail, FieldsThatWouldBreakTheDialogueAreRefusedBeforeConnecting) {
  SmtpTestServer server;
  ASSERT_TRUE(server.running()) << server.error();
  const MailSettings good = PlainSettingsFor(server);
  // Copies the valid settings and applies one change, so a row is wrong in just the field its
  // message must name and good stays usable for the rows with a bad subject.
  auto with = [&](auto change) {
    MailSettings s = good;
    change(s);
    return s;
  };
  const struct {
    std::string_view name;
    MailSettings settings;
    std::string subject;
    std::string message;
  } cases[] = {
      {"empty server", with([](MailSettings& s) { s.server = ""; }), "件名",
       "サーバーアドレスを入力してください。"},
      {"line break in server", with([](MailSettings& s) { s.server += "\r\nRSET"; }), "件名",
       "サーバーアドレスに改行を含めることはできません"},
      {"line break in sender address",
       with([](MailSettings& s) { s.from_address = "a@b>\r\nRCPT TO:<x@y"; }), "件名",
       "差出人メールアドレスに改行を含めることはできません"},
      {"line break in recipient address",
       with([](MailSettings& s) { s.to_address = "x@y\nBcc: z@w"; }), "件名",
       "送信先メールアドレスに改行を含めることはできません"},
      {"line break in sender name", with([](MailSettings& s) { s.sender_name = "山田\r"; }), "件名",
       "お名前に改行を含めることはできません"},
      {"line break in user", with([](MailSettings& s) { s.user = "taro\r\nQUIT"; }), "件名",
       "ユーザー名に改行を含めることはできません"},
      {"line break in subject", good, "件名\r\nBcc: z@w", "件名に改行を含めることはできません"},
      {"empty sender address", with([](MailSettings& s) { s.from_address = ""; }), "件名",
       "差出人メールアドレスを入力してください"},
      {"empty recipient address", with([](MailSettings& s) { s.to_address = ""; }), "件名",
       "送信先メールアドレスを入力してください"},
      {"only commas as recipients", with([](MailSettings& s) { s.to_address = " , ,"; }), "件名",
       "送信先メールアドレスを入力してください"},
      {"NUL in sender name",
       with([](MailSettings& s) { s.sender_name = std::string("山\0田", 7); }), "件名",
       "お名前にNUL文字（コード0の文字）を含めることはできません"},
      {"NUL in subject", good, std::string("件\0名", 7),
       "件名にNUL文字（コード0の文字）を含めることはできません"},
  };
  // The whole list is compared, so a second message would fail the test too.
  for (const auto& c : cases) {
    RecordingPrompter prompter;
    EXPECT_FALSE(SendMail(c.settings, c.subject, kBody, prompter, kQuick)) << c.name;
    EXPECT_EQ(prompter.messages, std::vector<std::string>{c.message}) << c.name;
  }

  RecordingPrompter nul_body;
  EXPECT_FALSE(SendMail(good, "件名", {"a", std::string("b\0c", 3)}, nul_body, kQuick));
  EXPECT_EQ(nul_body.messages,
            std::vector<std::string>{
                "本文の2行目にNUL文字（コード0の文字）があるため、送信しませんでした"});

  // Addresses go into the SMTP commands and the header: only a plain local@domain does.
  const struct {
    // The label with which the message must begin.
    const char* field;
    std::string from;
    std::string to;
    std::string shown;  // the address the message names
  } addresses[] = {
      {"差出人メールアドレス", "taro@example.jp> SIZE=1 <x", "hanako@example.jp",
       "taro@example.jp> SIZE=1 <x"},
      {"送信先メールアドレス", "taro@example.jp", "a@b>, <evil@c", "a@b>"},
      {"差出人メールアドレス", std::string("taro@example.jp\0x", 17), "hanako@example.jp", ""},
      {"送信先メールアドレス", "taro@example.jp", "\"hanako\"@example.jp", "\"hanako\"@example.jp"},
      {"送信先メールアドレス", "taro@example.jp", "hanako", "hanako"},
      {"差出人メールアドレス", "taro@@example.jp", "hanako@example.jp", "taro@@example.jp"},
      {"差出人メールアドレス", "山田@example.jp", "hanako@example.jp", "山田@example.jp"},
      {"送信先メールアドレス", "taro@example.jp", "hanako@example.jp\tbcc@example.jp",
       "hanako@example.jp\tbcc@example.jp"},
      {"送信先メールアドレス", "taro@example.jp", "(x)hanako@example.jp", "(x)hanako@example.jp"},
  };
  for (const auto& a : addresses) {
    MailSettings settings = good;
    settings.from_address = a.from;
    settings.to_address = a.to;
    RecordingPrompter prompter;
    EXPECT_FALSE(SendMail(settings, "件名", kBody, prompter, kQuick)) << a.from << " " << a.to;
    ASSERT_EQ(prompter.messages.size(), 1u) << a.to;
    // The row with a NUL in the address names no address; its message speaks of the field alone.
    if (a.shown.empty()) {
      EXPECT_EQ(prompter.messages[0],
                std::string(a.field) + "にNUL文字（コード0の文字）を含めることはできません");
    } else {
      // The recipient list is split at commas before the entries are checked, so "a@b>, <evil@c"
      // is reported with its first bad entry, "a@b>".
      EXPECT_EQ(prompter.messages[0].rfind(std::string(a.field) + "「" + a.shown + "」は", 0), 0u)
          << prompter.messages[0];
    }
  }
  // The usual forms, dots and plus signs included, go out.
  for (const char* plain :
       {"taro.yamada+loto@mail.example.ne.jp", "taro..x.@docomo.ne.jp", "o'brien@example.com"})
    EXPECT_TRUE(IsPlainAddress(plain)) << plain;
  EXPECT_TRUE(server.SessionLog().empty());
  EXPECT_TRUE(server.Messages().empty());
}

TEST(SendMailOverTls, StartTlsWithLoginDeliversTheMail) {
  // The last argument is the login the server accepts, user and password with a colon between. The
  // blank in the password shows that the command's output is taken as a whole, without its final
  // line break.
  SmtpTestServer server(Mode::kAccept, Tls::kStartTls, "taro:s3cret pass");
  ASSERT_TRUE(server.running()) << server.error();
  RecordingPrompter prompter;

  EXPECT_TRUE(SendMail(TlsSettingsFor(server, MailSecurity::kStartTls, "s3cret pass"),
                       "2038回Loto6予想", kBody, prompter, kQuick))
      << prompter.LastMessage();
  EXPECT_TRUE(prompter.messages.empty());
  const std::vector<std::string> messages = server.Messages();
  ASSERT_EQ(messages.size(), 1u);
  ExpectStandardHeaders(HeaderOf(messages[0]));
  EXPECT_EQ(DecodeIso2022Jp(BodyOf(messages[0])),
            std::optional<std::string>(kBody[0] + "\r\n" + kBody[1] + "\r\n" + kBody[2] + "\r\n"));

  // The login comes after STARTTLS, the mail after the login.
  const std::vector<std::string> log = server.SessionLog();
  // Gives the place of the first log line with this beginning, or the size of the log if there is
  // none.
  const auto at = [&](std::string_view prefix) {
    return std::find_if(log.begin(), log.end(),
                        [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }) -
           log.begin();
  };
  // A command that is missing would get the size of the log as its place. Once MAIL is known to be
  // there, the two comparisons below also prove that STARTTLS and AUTH were sent.
  ASSERT_LT(at("MAIL"), static_cast<long>(log.size()));
  EXPECT_LT(at("STARTTLS"), at("AUTH"));
  EXPECT_LT(at("AUTH"), at("MAIL"));
}

// Here TLS covers the connection from the start, and the mail has to be the same as over plain
// SMTP, byte for byte in the body.
TEST(SendMailOverTls, ImplicitTlsWithLoginDeliversTheMail) {
  SmtpTestServer server(Mode::kAccept, Tls::kImplicit, "taro:pw465");
  ASSERT_TRUE(server.running()) << server.error();
  RecordingPrompter prompter;

  EXPECT_TRUE(SendMail(TlsSettingsFor(server, MailSecurity::kTls, "pw465"), "件名", kBody, prompter,
                       kQuick))
      << prompter.LastMessage();
  const std::vector<std::string> messages = server.Messages();
  ASSERT_EQ(messages.size(), 1u);
  ExpectStandardHeaders(HeaderOf(messages[0]));
  EXPECT_EQ(BodyOf(messages[0]), kJisBody);
}

TEST(SendMailOverTls, WrongPasswordDeliversNothingAndIsALoginError) {
  // AUTH PLAIN, and AUTH LOGIN with its two prompts, which the message leaves out.
  for (const char* mechanism : {"", "LOGIN"}) {
    SmtpTestServer server(Mode::kAccept, Tls::kStartTls, "taro:right", mechanism);
    ASSERT_TRUE(server.running()) << server.error();
    RecordingPrompter prompter;

    EXPECT_FALSE(SendMail(TlsSettingsFor(server, MailSecurity::kStartTls, "wrong"), "件名", kBody,
                          prompter, kQuick));
    ASSERT_EQ(prompter.messages.size(), 1u);
    const FailureText text = SplitFailure(prompter.messages[0]);
    EXPECT_EQ(text.cause, "認証エラーがありました");
    EXPECT_EQ(text.where, Where(server, "ログイン（AUTH）"));
    // The reply must be the first thing after the line with the server and be followed directly by
    // a line break, so a prompt from AUTH LOGIN in front of it would fail here.
    EXPECT_EQ(text.rest.rfind("535 5.7.8 Authentication credentials invalid\n", 0), 0u)
        << mechanism << text.rest;
    EXPECT_TRUE(server.Messages().empty());

    // The same server then takes the right password. This shows that the mechanism works and that
    // the refusal above was due to the password alone.
    RecordingPrompter right;
    EXPECT_TRUE(SendMail(TlsSettingsFor(server, MailSecurity::kStartTls, "right"), "件名", kBody,
                         right, kQuick))
        << right.LastMessage();
    const std::vector<std::string> log = server.SessionLog();
    // The name is looked for in the log of both sessions; an empty mechanism tests as false here
    // and stands for PLAIN.
    EXPECT_NE(std::find(log.begin(), log.end(),
                        std::string("AUTH ") + (*mechanism ? mechanism : "PLAIN")),
              log.end())
        << mechanism;
    EXPECT_EQ(server.Messages().size(), 1u);
  }
}

// If encryption was asked for and cannot be had, the mail must not fall back to plain text. The
// log may show the greeting commands, but neither a login nor a sender.
TEST(SendMailOverTls, ServerWithoutStartTlsGetsNoLoginAndNoMail) {
  SmtpTestServer server;  // plain: offers no STARTTLS
  ASSERT_TRUE(server.running()) << server.error();
  RecordingPrompter prompter;
  MailSettings settings = TlsSettingsFor(server, MailSecurity::kStartTls, "pw");
  settings.ca_file.clear();  // a plain server has no certificate

  EXPECT_FALSE(SendMail(settings, "件名", kBody, prompter, kQuick));
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].rfind(
                "メールサーバーがSTARTTLSに対応していないため、ログインも送信もしませんでした", 0),
            0u)
      << prompter.messages[0];
  for (const std::string& line : server.SessionLog()) {
    EXPECT_EQ(line.rfind("AUTH", 0), std::string::npos) << line;
    EXPECT_EQ(line.rfind("MAIL", 0), std::string::npos) << line;
  }
  EXPECT_TRUE(server.Messages().empty());
}

// The server greets in plain text while the client expects a handshake, so this must be reported
// as a TLS failure and not as a lost connection.
TEST(SendMailOverTls, TlsAgainstAPlainServerFailsAsTls) {
  SmtpTestServer server;
  ASSERT_TRUE(server.running()) << server.error();
  MailSettings settings = TlsSettingsFor(server, MailSecurity::kTls, "pw");
  settings.ca_file.clear();  // a plain server has no certificate
  RecordingPrompter prompter;
  EXPECT_FALSE(SendMail(settings, "件名", kBody, prompter, kQuick));
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].rfind("メールサーバーとTLSで接続できませんでした", 0), 0u)
      << prompter.messages[0];
  EXPECT_TRUE(server.Messages().empty());
}

// Two ways to fail: a certificate that the CAs in use do not know, and a CA file that does not
// exist. In neither case may a login be sent.
TEST(SendMailOverTls, CertificateThatIsNotTrustedStopsBeforeTheLogin) {
  SmtpTestServer server(Mode::kAccept, Tls::kStartTls, "taro:pw");
  ASSERT_TRUE(server.running()) << server.error();
  MailSettings settings = TlsSettingsFor(server, MailSecurity::kStartTls, "pw");

  RecordingPrompter system_ca;
  settings.ca_file.clear();  // the system's CAs know nothing of the self-signed certificate
  EXPECT_FALSE(SendMail(settings, "件名", kBody, system_ca, kQuick));
  ASSERT_EQ(system_ca.messages.size(), 1u);
  EXPECT_EQ(system_ca.messages[0].rfind("メールサーバーの証明書を確認できなかったため", 0), 0u)
      << system_ca.messages[0];

  RecordingPrompter missing_ca;
  // A path next to the real CA file that does not exist; the message has to name it, so that the
  // user can correct the setting.
  settings.ca_file = server.ca_file() + ".missing";
  EXPECT_FALSE(SendMail(settings, "件名", kBody, missing_ca, kQuick));
  ASSERT_EQ(missing_ca.messages.size(), 1u);
  EXPECT_NE(missing_ca.messages[0].find(settings.ca_file), std::string::npos)
      << missing_ca.messages[0];

  for (const std::string& line : server.SessionLog())
    EXPECT_EQ(line.rfind("AUTH", 0), std::string::npos) << line;
  EXPECT_TRUE(server.Messages().empty());
}

// A FIFO at `path` with a writer that closes it each time a reader opens it, so that a program
// that does open it reads an empty file instead of waiting for ever.
class FifoWithWriter {
 public:
  // The thread starts in the body and not in the initializer list, so path_ and done_ are ready
  // before it reads them. If mkfifo fails no thread is started, and the destructor has nothing to
  // end.
  explicit FifoWithWriter(std::string path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0644) == 0;
    if (made_)
      writer_ = std::thread([this] {
        while (!done_) {
          // Opening a FIFO for writing blocks until someone opens it for reading. Closing at once
          // gives that reader an end of file, and the loop waits for the next one.
          const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
          if (fd >= 0) ::close(fd);
        }
      });
  }
  ~FifoWithWriter() {
    if (!made_) return;
    // Must be set before the FIFO is opened below; otherwise the released thread could go round
    // again and block for good, and the join with it.
    done_ = true;
    // Releases a thread that is blocked in its open. O_NONBLOCK lets this open return even when no
    // writer is there at the moment.
    const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The reader stays open until the thread has ended, because the thread may have read done_
    // just before it was set and still be on its way into its open.
    writer_.join();
    if (reader >= 0) ::close(reader);
  }
  // To be asserted before use: without a FIFO at the path, a test would check a missing file
  // instead.
  bool made() const { return made_; }

 private:
  std::string path_;
  bool made_ = false;
  // Written by the destructor and read by the thread, hence atomic.
  std::atomic<bool> done_{false};
  std::thread writer_;
};

// The CA file is looked at before any connection: a FIFO or a folder there is named with the
// reason, and nothing waits on it.
TEST(SendMailOverTls, ACaFileThatIsNoFileIsRefusedBeforeConnecting) {
  SmtpTestServer server(Mode::kAccept, Tls::kStartTls, "taro:pw");
  ASSERT_TRUE(server.running()) << server.error();
  TempHome home;
  // Declared after home and so destroyed before it: the destructor has to open the path once more
  // to release its thread.
  FifoWithWriter fifo(home.File("ca.fifo"));
  ASSERT_TRUE(fifo.made());
  for (const std::string& ca : {home.File("ca.fifo"), home.path()}) {
    for (MailSecurity security : {MailSecurity::kStartTls, MailSecurity::kTls}) {
      MailSettings settings = TlsSettingsFor(server, security, "pw");
      settings.ca_file = ca;
      RecordingPrompter prompter;
      EXPECT_FALSE(SendMail(settings, "件名", kBody, prompter, kQuick));
      // The same message is expected for the FIFO and the folder and under both kinds of TLS, so
      // the check does not depend on how the connection would start.
      EXPECT_EQ(prompter.messages,
                std::vector<std::string>{"CAファイル " + ca +
                                         " を読み込めません (通常のファイルではありません)"});
    }
  }
  EXPECT_TRUE(server.SessionLog().empty());
}

TEST(SendMailOverTls, PasswordCommandThatFailsStopsBeforeConnecting) {
  SmtpTestServer server(Mode::kAccept, Tls::kStartTls, "taro:pw");
  ASSERT_TRUE(server.running()) << server.error();
  // Three failures: a bad exit code without output, success without output, and a password printed
  // by a command that then fails. The last one shows that output does not count when the exit code
  // is not 0.
  for (const char* command : {"exit 3", "true", "printf 'pw\\n'; exit 1"}) {
    MailSettings settings = TlsSettingsFor(server, MailSecurity::kStartTls, "pw");
    settings.password_command = command;
    RecordingPrompter prompter;
    EXPECT_FALSE(SendMail(settings, "件名", kBody, prompter, kQuick)) << command;
    ASSERT_EQ(prompter.messages.size(), 1u) << command;
    EXPECT_EQ(prompter.messages[0].rfind("password-command からパスワードを得られませんでした", 0),
              0u)
        << prompter.messages[0];
  }
  EXPECT_TRUE(server.SessionLog().empty());
}

TEST(SendMailOverTls, ALoginNameWithoutAnObtainablePasswordSendsNothing) {
  SmtpTestServer server(Mode::kAccept, Tls::kStartTls, "taro:pw");
  ASSERT_TRUE(server.running()) << server.error();
  // Puts the session bus out of reach, so that no password store of the machine running the test
  // can supply a password.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir", 1);
  MailSettings settings = TlsSettingsFor(server, MailSecurity::kStartTls, "pw");
  settings.password_command.clear();
  RecordingPrompter prompter;
  EXPECT_FALSE(SendMail(settings, "件名", kBody, prompter, kQuick));
  // The message names the login and then adds the general advice, which is shared with the dialog
  // through one constant.
  EXPECT_EQ(prompter.messages,
            std::vector<std::string>{
                "ログイン名 taro のパスワードを得られないため、送信しませんでした。\n" +
                std::string(kNoSecretServiceMessage)});
  EXPECT_NE(std::string(kNoSecretServiceMessage).find("pass show"), std::string::npos);
  // A password command that prints an empty line gives no password either.
  settings.password_command = "echo";
  RecordingPrompter empty;
  EXPECT_FALSE(SendMail(settings, "件名", kBody, empty, kQuick));
  ASSERT_EQ(empty.messages.size(), 1u);
  EXPECT_EQ(empty.messages[0].rfind("password-command からパスワードを得られませんでした", 0), 0u);
  // Belongs before the next part, which does connect; up to here a named user without a password
  // must have stopped beforehand.
  EXPECT_TRUE(server.SessionLog().empty());

  // Without a login name the sender address is tried without a login: a server that wants one
  // says so, and the message points to the password command.
  settings.password_command.clear();
  settings.user.clear();
  RecordingPrompter unnamed;
  EXPECT_FALSE(SendMail(settings, "件名", kBody, unnamed, kQuick));
  ASSERT_EQ(unnamed.messages.size(), 1u);
  EXPECT_EQ(SplitFailure(unnamed.messages[0]).cause, "認証エラーがありました");
  EXPECT_NE(unnamed.messages[0].find(kNoSecretServiceMessage), std::string::npos);
  for (const std::string& line : server.SessionLog())
    EXPECT_EQ(line.rfind("AUTH", 0), std::string::npos) << line;
  EXPECT_TRUE(server.Messages().empty());

  // And a server that needs no login still gets the mail.
  SmtpTestServer open_relay(Mode::kAccept, Tls::kStartTls);
  ASSERT_TRUE(open_relay.running()) << open_relay.error();
  // The settings are made anew because the CA file belongs to the server; the command and the user
  // that come with them are then removed.
  settings = TlsSettingsFor(open_relay, MailSecurity::kStartTls, "");
  settings.password_command.clear();
  settings.user.clear();
  RecordingPrompter relayed;
  EXPECT_TRUE(SendMail(settings, "件名", kBody, relayed, kQuick)) << relayed.LastMessage();
  EXPECT_EQ(open_relay.Messages().size(), 1u);
}

// Without a sender address there is no Reply-To line and From ends in "<>"; an empty name still
// gives an encoded word, with nothing in it. The last element is the blank line that closes the
// header.
TEST(MailHeaderLines, ReplyToOnlyWithSenderAddressAndEmptyNameGivesEmptyWord) {
  MailSettings settings{"mail.example.jp", "", "hanako@example.jp", ""};
  // A fixed date and id instead of MakeMailStamp, so that the whole header can be compared
  // exactly.
  const MailStamp stamp{"Thu, 1 Jan 1970 09:00:00 +0900", "<1.2@localhost>"};
  EXPECT_EQ(MailHeaderLines(settings, "abcd", stamp),
            (std::vector<std::string>{
                "X-Mailer: Rolltally-Mailer\r\n",
                "From: =?ISO-2022-JP?B?"
                "?= <>\r\n",
                "To: hanako@example.jp\r\n", "Subject: =?ISO-2022-JP?B?YWJjZA==?= \r\n",
                "Date: Thu, 1 Jan 1970 09:00:00 +0900\r\n", "Message-ID: <1.2@localhost>\r\n",
                "MIME-Version: 1.0\r\n", "Content-Type: text/plain; charset=ISO-2022-JP\r\n",
                "Content-Transfer-Encoding: 7bit\r\n", "\r\n"}));
}

TEST(MailHeaderLines, AHugeSubjectAndManyRecipientsFoldIntoShortLines) {
  MailSettings settings{"mail.example.jp", "taro@example.jp", "", "山田太郎"};
  for (int i = 0; i < 30; ++i) settings.to_address += "reader" + std::to_string(i) + "@example.jp,";
  std::string subject;
  for (int i = 0; i < 40000; ++i) subject += "あ";
  const MailStamp stamp{"Thu, 1 Jan 1970 09:00:00 +0900", "<1.2@localhost>"};
  // Counts lines across all headers. 18 kana make 42 bytes, 56 characters in base64 and 74 with
  // the frame of the word; a 19th would make it 78, over the 75 allowed. 40000 kana fill 2222
  // words and leave 4 over, so there must be more than 2222 lines.
  std::size_t lines = 0;
  for (const std::string& header : MailHeaderLines(settings, subject, stamp)) {
    std::size_t start = 0;
    // One header may hold several folded lines, so it is cut at each line break, and the next line
    // starts two characters after the end of the last.
    for (std::size_t end; (end = header.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      ++lines;
      // 9 for "Subject: ", a word of 75 and the blank before the line end.
      EXPECT_LE(end - start, 85u) << header.substr(start, 100);
    }
  }
  // A word holds 18 kana: ESC $ B, 36 bytes, ESC ( B.
  EXPECT_GT(lines, 40000u / 18);
}

// The sign in TZ runs the other way from the one in a mail date: "JST-9" lies nine hours east and
// gives +0900, "EST5" gives -0500. The rows also cover a half-hour offset and zones in which the
// local day differs from the UTC day.
TEST(MailDate, LocalTimeWithItsOffset) {
  const struct {
    const char* zone;
    std::time_t when;
    const char* date;
  } cases[] = {
      {"JST-9", 0, "Thu, 1 Jan 1970 09:00:00 +0900"},
      {"EST5", 0, "Wed, 31 Dec 1969 19:00:00 -0500"},
      {"IST-5:30", 1797622911, "Sat, 19 Dec 2026 01:11:51 +0530"},
      {"UTC0", 1797622911, "Fri, 18 Dec 2026 19:41:51 +0000"},
  };
  for (const auto& c : cases) {
    // The C library takes over a changed TZ with tzset, so the two calls belong together, here and
    // after the loop.
    setenv("TZ", c.zone, 1);
    tzset();
    EXPECT_EQ(MailDate(c.when), c.date) << c.zone;
  }
  // Drops the zone again, so the tests that follow do not run in the last one of the table.
  unsetenv("TZ");
  tzset();
}

// A port is split off only if it is a number from 1 to 65535 after a single colon or after a
// closing bracket. Otherwise the text stays whole as the host and the port is 0. "::1" has several
// colons and is left alone, while "[::1]:2525" gives ::1 and 2525, and brackets are removed even
// without a port.
TEST(ParseServerText, SplitsAPortOnlyWhereItIsUnambiguous) {
  const struct {
    const char* text;
    const char* host;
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
