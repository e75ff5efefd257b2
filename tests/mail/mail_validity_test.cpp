// Mails whose texts ISO-2022-JP cannot carry as typed, sent through the real loopback server and
// read back by a strict reader (Python's email package with policy strict): valid, within the
// line and word limits, and decoding to the texts sent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "mail/send_mail.h"
#include "platform/fileio.h"
#include "platform/shell.h"
#include "support/recording_prompter.h"
#include "support/run_command.h"
#include "support/smtp_server.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// Counts repetitions, not characters: 予想結果 has four characters, so 30 times gives the subject of
// 120.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Puts the line feed between lines only, with none after the last; an empty list gives an empty
// text.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

// The two extra characters keep the line break of the last header line, so a search for a line
// with its "\r\n" finds that one too. The mail must contain the blank line that ends the header.
std::string HeaderOf(const std::string& mail) {
  return mail.substr(0, mail.find("\r\n\r\n") + 2);
}

TEST(MailValidity, EveryTextReachesAStrictReaderIntact) {
  // The system interpreter, as the test server uses.
  const std::string python =
      access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : FindOnPath("python3");
  if (python.empty()) GTEST_SKIP() << "python3 is not installed";
  // The charset column speaks for the body alone. In the row with 120 characters outside JIS the
  // subject and sender need another charset, yet the body 本文 still goes out as ISO-2022-JP.
  const struct {
    const char* name;
    std::string subject;
    std::string sender;
    std::vector<std::string> body;
    const char* charset;  // what the body is declared as: each text has its own
  } cases[] = {
      {"half-width katakana",
       "ﾃｽﾄﾒｰﾙ ｶﾞｲﾄﾞ ﾊﾟｽﾜｰﾄﾞ",
       "ﾔﾏﾀﾞ ﾀﾛｳ",
       {"ｹｯｶ: ｶﾞｷﾞｸﾞｹﾞｺﾞ ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ ｳﾞ ｰ｡｢｣､･", "1予, 3,12,25"},
       "ISO-2022-JP"},
      {"circled digits and other CP932 symbols",
       "①予想 ㈱テスト №1",
       "山田①",
       {"①②③ ㈱ № ⅰⅱ", "1予, 3,12,25"},
       "UTF-8"},
      {"IBM kanji", "髙橋さんの予想", "髙橋 﨑", {"髙橋", "﨑"}, "UTF-8"},
      {"a subject of 120 characters", Repeat("予想結果", 30), "山田太郎", {"本文"}, "ISO-2022-JP"},
      {"a subject of 120 characters outside JIS",
       "①" + Repeat("あ", 119),
       "山田" + Repeat("①", 60),
       {"本文"},
       "ISO-2022-JP"},
      {"body lines of 2,000 characters",
       "長い行",
       "山田太郎",
       {Repeat("予", 2000), Repeat("0123456789", 200), Repeat("予a", 1000)},
       "ISO-2022-JP"},
      {"a body line of 2,000 characters outside JIS",
       "長い行",
       "山田太郎",
       {"①" + Repeat("x", 1999)},
       "UTF-8"},
  };
  // One folder serves all rows; the four files in it are overwritten for each row.
  TempHome home;
  for (const auto& c : cases) {
    // A new server for each row, so that its message list holds just this row's mail.
    SmtpTestServer server;
    ASSERT_TRUE(server.running()) << server.error();
    MailSettings settings{server.address(), "taro@example.jp", "hanako@example.jp", c.sender};
    settings.security = MailSecurity::kNone;
    RecordingPrompter prompter;
    // The limits are in milliseconds, five seconds for each. The prompter's last message is
    // printed on failure, since it carries the reason.
    ASSERT_TRUE(SendMail(settings, c.subject, c.body, prompter, SmtpTimeouts{5000, 5000}))
        << c.name << ": " << prompter.LastMessage();
    const std::vector<std::string> messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u) << c.name;
    const std::string& mail = messages[0];

    // A byte with the top bit set fails, so the rows declared as UTF-8 pass only if their body is
    // encoded for transfer and not sent raw.
    for (char ch : mail) ASSERT_EQ(static_cast<unsigned char>(ch) & 0x80, 0) << c.name;
    EXPECT_NE(
        HeaderOf(mail).find(std::string("Content-Type: text/plain; charset=") + c.charset + "\r\n"),
        std::string::npos)
        << c.name << "\n"
        << HeaderOf(mail);

    // The checker gets the mail and the three original texts as files, so it compares against the
    // input itself and not against anything the C++ side has decoded.
    ASSERT_TRUE(WriteFileAtomically(home.File("mail.eml"), mail));
    ASSERT_TRUE(WriteFileAtomically(home.File("subject.txt"), c.subject));
    ASSERT_TRUE(WriteFileAtomically(home.File("sender.txt"), c.sender));
    ASSERT_TRUE(WriteFileAtomically(home.File("body.txt"), Joined(c.body)));
    const CommandResult check = RunCommand(
        python, {TALLYROLL_SOURCE_DIR "/tests/mail/check_mail.py", home.File("mail.eml"),
                 home.File("subject.txt"), home.File("sender.txt"), home.File("body.txt")});
    // Both an exit code of 0 and an empty output are required. The error output goes into the
    // failure text, as it may name the mismatch.
    EXPECT_EQ(check.exit_code, 0) << c.name << ": " << check.err;
    EXPECT_EQ(check.out, "") << c.name << "\n" << HeaderOf(mail);
  }
}

}  // namespace
}  // namespace tallyroll
