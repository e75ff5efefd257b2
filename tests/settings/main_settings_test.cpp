/*
 * Checks how MainSettings travels between memory and an ini file, using real files in a temporary
 * home. The tests load from a missing file, from hand-written values and from raw bytes, then save
 * and load again into a fresh object. Some checks go past the loader to the stored keys or bytes,
 * so a mistake that load and save share would still show.
 */
#include "settings/main_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fileio.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

TEST(MainSettingsTest, NoFileGivesTheDefaults) {
  TempHome home;
  MainSettings s;
  LoadMainSettings(home.File("Tallyroll.ini"), s);
  EXPECT_EQ(s.count, "-1");
  EXPECT_EQ(s.range, "-1");
  EXPECT_EQ(s.base, "0");
  EXPECT_EQ(s.arrow_marks, 1);
  // One sum covers four flags: with no negative values, 0 means that each of them is off.
  EXPECT_EQ(s.same_row_filter + s.reversed_order + s.consecutive_row_filter + s.winning_only, 0);
  EXPECT_EQ(s.server, "");
  for (int p : s.positions) EXPECT_EQ(p, 0);
  // Loading must only read, so a missing file stays missing.
  EXPECT_FALSE(FileExists(home.File("Tallyroll.ini")));
}

TEST(MainSettingsTest, StoredValuesAndTheirMissingMarkers) {
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  WriteProfileText(ini, "expectation", "count", "abc");
  WriteProfileText(ini, "expectation", "range", "None");  // reads as missing
  WriteProfileText(ini, "expectation", "select5", "7");   // any non-zero value selects
  // This loads as 1, which is also the default of arrow_marks, and not as the raw number.
  WriteProfileText(ini, "option", "EfectSuuretu", "-32768");
  WriteProfileText(ini, "option", "MinValue3", "1");
  WriteProfileText(ini, "mail", "name", std::string(1500, 'n'));
  MainSettings s;
  LoadMainSettings(ini, s);
  EXPECT_EQ(s.count, "abc");
  EXPECT_EQ(s.range, "-1");
  // Keys count from 1 and the array from 0, so select5 lands in positions[4].
  EXPECT_EQ(s.positions[4], 7);
  EXPECT_EQ(s.arrow_marks, 1);
  EXPECT_EQ(s.winning_only, 1);
  EXPECT_EQ(s.sender_name, std::string(1500, 'n'));  // whole, never cut
}

// A save that changes one value rewrites no other: a name of bytes that are no CP932 and a
// thousand recipients (far over a kilobyte) come back byte for byte.
TEST(MainSettingsTest, ASaveKeepsTheBytesOfEveryValueItDoesNotChange) {
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  std::string recipients;
  // The comma goes before each address but the first. 1000 addresses of 18 bytes and 999 commas
  // make 18999 bytes.
  for (int i = 0; i < 1000; ++i) recipients += (i ? "," : "") + Format("user%03d@example.jp", i);
  const std::string name = "\x82\xA0\xFF\xFE\x85\x40 \x83";  // no CP932 decodes these
  const std::string before = "[mail]\r\nname=" + name + "\r\ntoAddress=" + recipients +
                             "\r\nserver= \"smtp.example.jp\" \r\n[expectation]\r\nprev=0\r\n";
  ASSERT_TRUE(WriteFileAtomically(ini, before));
  MainSettings s;
  LoadMainSettings(ini, s);
  EXPECT_EQ(s.to_address, recipients);
  s.base = "5";  // 数列の基準値, the only change
  {
    // The save runs inside the batch, and the file's bytes are read only after the commit has
    // succeeded and the batch has left scope.
    ProfileBatch batch(ini);
    SaveMainSettings(ini, s);
    ASSERT_TRUE(batch.Commit());
  }
  const std::string after = *ReadFileBytes(ini);
  // The line breaks on both sides pin whole lines, so prev=50 would not pass for prev=5. The
  // server line must keep its spaces and quotes, though loading strips them.
  for (const std::string& line :
       {"[mail]\r\nname=" + name + "\r\n", "\r\ntoAddress=" + recipients + "\r\n",
        std::string("\r\nserver= \"smtp.example.jp\" \r\n"), std::string("\r\nprev=5\r\n")}) {
    EXPECT_TRUE(after.find(line) != std::string::npos) << line.substr(0, 40);
  }
  MainSettings back;
  LoadMainSettings(ini, back);
  EXPECT_EQ(back.to_address, recipients);
  EXPECT_EQ(back.server, "smtp.example.jp");
}

TEST(MainSettingsTest, SaveWritesEveryKeyAndReadsBack) {
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  MainSettings s;
  LoadMainSettings(ini, s);
  s.count = "345";
  s.range = "1690";
  s.base = "3";
  s.reversed_order = 1;
  s.to_address = "to@example.jp";
  s.sender_name = "ロト太郎";
  s.positions[0] = 1;
  // Indexes 0 and 42 are the two ends, stored as select1 and select43.
  s.positions[42] = 1;
  s.mail_port = "587";
  s.mail_security = "starttls";
  s.mail_user = "taro";
  s.password_command = "pass show mail/taro";
  s.ca_file = "/etc/ssl/ca.pem";
  SaveMainSettings(ini, s);
  EXPECT_EQ(GetProfileText(ini, "mail", "password-command", ""), "pass show mail/taro");
  // The empty server is written too and reads back as the empty text.
  EXPECT_EQ(GetProfileText(ini, "mail", "server", "None"), "");
  // "None" is the fallback for an absent key, so a different result proves the key was written,
  // even for positions left at 0.
  for (int i = 1; i <= 43; ++i) {
    EXPECT_NE(GetProfileText(ini, "expectation", "select" + std::to_string(i), "None"), "None");
  }
  MainSettings back;
  LoadMainSettings(ini, back);
  EXPECT_EQ(back.count, "345");
  EXPECT_EQ(back.range, "1690");
  EXPECT_EQ(back.base, "3");
  EXPECT_EQ(back.reversed_order, 1);
  EXPECT_EQ(back.sender_name, "ロト太郎");
  EXPECT_EQ(back.positions, s.positions);
  EXPECT_EQ(std::vector<std::string>({back.mail_port, back.mail_security, back.mail_user,
                                      back.password_command, back.ca_file}),
            std::vector<std::string>(
                {"587", "starttls", "taro", "pass show mail/taro", "/etc/ssl/ca.pem"}));
}

}  // namespace
}  // namespace tallyroll
