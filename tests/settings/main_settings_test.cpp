/*
 * Checks that main settings survive the trip between a MainSettings object and an ini file in a
 * temporary home. Each test loads from its own path, so no state passes between them. The cases
 * cover an absent file, hand-written entries that are missing, odd or too long, and a full save
 * followed by a second load.
 */
#include "settings/main_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fileio.h"
#include "platform/profile.h"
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
  // One sum covers four flags: with no negative values, 0 means each is off.
  EXPECT_EQ(s.same_row_filter + s.reversed_order + s.consecutive_row_filter + s.winning_only, 0);
  EXPECT_EQ(s.server, "");
  for (int p : s.positions) EXPECT_EQ(p, 0);
  // Loading must not create the file as a side effect.
  EXPECT_FALSE(FileExists(home.File("Tallyroll.ini")));
}

TEST(MainSettingsTest, StoredValuesAndTheirMissingMarkers) {
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  WriteProfileText(ini, "expectation", "count", "abc");
  WriteProfileText(ini, "expectation", "range", "None");  // reads as missing
  WriteProfileText(ini, "expectation", "select5", "7");   // any non-zero value selects
  WriteProfileText(ini, "option", "EfectSuuretu", "-32768");
  WriteProfileText(ini, "option", "MinValue3", "1");
  WriteProfileText(ini, "mail", "name", std::string(1500, 'n'));
  MainSettings s;
  LoadMainSettings(ini, s);
  EXPECT_EQ(s.count, "abc");
  EXPECT_EQ(s.range, "-1");
  // Keys count from 1 and the array from 0, so select5 lands in positions[4], with the 7 kept
  // rather than reduced to 1.
  EXPECT_EQ(s.positions[4], 7);
  // The stored -32768 counts as missing, leaving the default 1.
  EXPECT_EQ(s.arrow_marks, 1);
  EXPECT_EQ(s.winning_only, 1);
  // Of the 1500 bytes stored, 1023 are kept.
  EXPECT_EQ(s.sender_name.size(), 1023u);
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
  // Index 42 is select43, the last key.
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
  for (int i = 1; i <= 43; ++i) {
    // "None" is the fallback here, so getting it back would mean the key was never written;
    // unselected positions need an entry too.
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
