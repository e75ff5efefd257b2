// tallyroll-cli cycle end to end: a real HTTP server on 127.0.0.1 in the bank's formats and a
// real SMTP server, a home that lags five draws behind and a ticket that won draw 2130.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/fileio.h"
#include "platform/profile.h"
#include "store/history_csv.h"
#include "support/http_server.h"
#include "support/mail_text.h"
#include "support/official_files.h"
#include "support/run_command.h"
#include "support/smtp_server.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// Runs the command line program against one temporary home: a history cut off after draw 2125 is
// imported, the five missing draws are laid out as files for a local web server, and the settings
// point at both local servers. The first cycle must then show up in the draw list, in one received
// mail and in the log, while the second must send nothing and still add to the log. Both runs
// share the home and the mail server, so the counts accumulate and the order of steps matters.
const std::string kShippedCsv = std::string(TALLYROLL_SOURCE_DIR) + "/data/loto6-history.csv";

// A missing log reads as an empty list, so the caller fails on its line count instead of on an
// empty optional.
std::vector<std::string> LogLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFileBytes(path).value_or(""));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CliCycle, NewDrawsAreFetchedCheckedPredictedAndMailedOnce) {
  TempHome home;
  const std::string csv = *ReadFileBytes(kShippedCsv);
  // The cut falls just after the line break that precedes row 2126, so the old file ends with a
  // complete row for draw 2125.
  WriteFileAtomically(home.File("old.csv"), csv.substr(0, csv.find("\n2126,") + 1));
  const auto cli = [&](std::vector<std::string> args) {
    // The global options go before the subcommand, and the fixed clock gives each run the same
    // date and time.
    args.insert(args.begin(), {"--home", home.path(), "--now", "2026-12-18T21:00:07"});
    return RunCommand(CliPath(), args);
  };
  ASSERT_EQ(cli({"import", home.File("old.csv")}).exit_code, 0);

  // The bank's files for draws 2126..2130, as the shipped history has them.
  const HistoryCsvRows rows = ParseHistoryCsv(csv, "loto6-history.csv");
  ASSERT_TRUE(rows.ok) << rows.message;
  const std::vector<DrawRecord> published(rows.records.end() - 5, rows.records.end());
  // Pins the slice to 2126..2130, so the served files start exactly where the imported history
  // stops.
  ASSERT_EQ(published.front().number, 2126);
  MakeDirectories(home.File("www/csv"));
  ASSERT_TRUE(WriteFileAtomically(home.File("www/csv/loto6.csv"), OfficialListFile(published)));
  for (const DrawRecord& d : published) {
    ASSERT_TRUE(WriteFileAtomically(home.File("www/csv/" + OfficialDrawFileName(d.number)),
                                    OfficialDrawFile(d)));
  }
  TestHttpServer http(home.File("www"));
  SmtpTestServer smtp;
  ASSERT_TRUE(smtp.running()) << smtp.error();

  const std::string ini = home.File("Tallyroll.ini");
  WriteProfileText(ini, "retrieval", "sources", "official");
  // The server's root is the www directory, so /csv reaches the files written to www/csv above.
  WriteProfileText(ini, "retrieval", "official", http.Url("/csv"));
  WriteProfileText(ini, "mail", "server", smtp.address());
  WriteProfileText(ini, "mail", "security", "none");
  WriteProfileText(ini, "mail", "fromAddress", "tallyroll@example.com");
  WriteProfileText(ini, "mail", "toAddress", "player@example.com");
  WriteProfileText(ini, "mail", "name", "予想");
  // The 予想 page's automatic mode with the best-selection analysis from 1-6 over 20 draws.
  WriteProfileText(ini, "expectation", "count", "20");
  for (int p = 1; p <= 6; ++p)
    WriteProfileText(ini, "expectation", "select" + std::to_string(p), "1");
  WriteProfileText(ini, "command", "calc2", "1");
  // Draw 2130: 12 18 35 40 41 43, bonus 3.
  ASSERT_TRUE(WriteFileAtomically(home.File("tickets.csv"), "12,18,35,40,41,43,2126,2130\r\n"));

  const CommandResult first = cli({"cycle"});
  EXPECT_EQ(first.exit_code, 0) << first.out << first.err;
  // The bonus number is padded to two places, hence the blank before the 3.
  EXPECT_EQ(cli({"draws"}).out.find("2130_(12,18,35,40,41,43, 3)\n") != std::string::npos, true);
  const std::vector<std::string> mails = smtp.Messages();
  // Stops the test here when the count differs, because mails[0] is read next.
  ASSERT_EQ(mails.size(), 1u) << first.err;
  const ReceivedMail mail = ReadReceivedMail(mails[0]);
  EXPECT_EQ(mail.subject, "第2131回Loto6予想");
  std::string body;
  for (const std::string& line : mail.body) body += line + "\n";
  EXPECT_NE(body.find("第2130回 12,18,35,40,41,43 -> 1等 510,089,600円\n"), std::string::npos)
      << body;
  EXPECT_LT(body.find("1等 510,089,600円"), body.find("最良選択分析")) << "tickets first";
  ASSERT_FALSE(mail.body.empty());
  EXPECT_EQ(mail.body.back(), "注意：この結果は、予想です。くれぐれも過剰な購入にはご注意下さい。");
  const std::vector<std::string> log = LogLines(home.File("tallyroll.log"));
  // The import and draws runs used this home too, so the exact count also fails if either of them
  // writes to this log.
  ASSERT_EQ(log.size(), 4u);
  for (const char* step : {" fetch ok ", " check ok ", " predict ok ", " mail ok "}) {
    bool found = false;
    for (const std::string& line : log) found = found || line.find(step) != std::string::npos;
    EXPECT_TRUE(found) << step;
  }

  // Nothing new: no mail, exit 0, and the log says so.
  const CommandResult second = cli({"cycle"});
  EXPECT_EQ(second.exit_code, 0) << second.err;
  // Messages() still holds the mail of the first cycle, so a count of one means that the second
  // sent none.
  EXPECT_EQ(smtp.Messages().size(), 1u);
  EXPECT_EQ(LogLines(home.File("tallyroll.log")).size(), 6u);
}

// A cycle whose fetch hangs (a server that never answers) ends at its deadline, says so in the
// log and on standard error, and exits 1; a deadline that is no number of seconds is refused.
TEST(CliCycle, ACycleThatHangsEndsAtItsDeadline) {
  TempHome home;
  home.InstallShippedArchive();
  TestHttpServer http(home.File("www"));
  http.SetDefaultMode(TestHttpServer::Mode::kSilent);
  const std::string ini = home.File("Tallyroll.ini");
  WriteProfileText(ini, "retrieval", "sources", "official");
  WriteProfileText(ini, "retrieval", "official", http.Url("/csv"));
  const auto cycle = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"--home", home.path(), "cycle"});
    return RunCommand(CliPath(), args);
  };

  const CommandResult r = cycle({"--deadline", "1"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("tallyroll-cli cycle: 制限時間の1秒を過ぎたため中止しました\n"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(http.requested_paths().empty()) << "the fetch was under way";
  const std::vector<std::string> log = LogLines(home.File("tallyroll.log"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find(" cycle failed 制限時間の1秒を過ぎたため中止しました"), std::string::npos)
      << log[0];

  for (const char* bad : {"0", "x", "-5", "99999999"}) {
    EXPECT_EQ(cycle({"--deadline", bad}).exit_code, 2) << bad;
  }
  EXPECT_EQ(cycle({"--deadline"}).exit_code, 2);
}

}  // namespace
}  // namespace tallyroll
