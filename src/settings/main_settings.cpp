/*
 * Moves the main dialog's settings between a MainSettings and the settings file. Loading first
 * sets a few defaults, then lets each key that is present overwrite its field through ReadText or
 * ReadInt, which leave the field alone when the key is missing. Saving writes the same section and
 * key names back, integers as decimal text, so a key renamed on one side must be renamed on the
 * other. The window's keys are written only when the window has a size.
 */
#include "settings/main_settings.h"

#include "platform/profile.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

// Passed as the fallback of an integer read, so that a missing key can be told from a stored 0 or
// -1, which are ordinary values here.
constexpr int kMissingInt = -32768;

// Leaves `value` untouched when the read gives "None", so whatever the caller put there beforehand
// acts as the default.
void ReadText(const std::string& path, const char* section, const char* key, std::string& value) {
  std::string read = GetProfileText(path, section, key, "None");
  if (read != "None") value = std::move(read);
}

void ReadInt(const std::string& path, const char* section, const std::string& key, int& value) {
  int read = GetProfileInteger(path, section, key, kMissingInt);
  if (read != kMissingInt) value = read;
}

}  // namespace

void LoadMainSettings(const std::string& path, MainSettings& s) {
  // One read of the file for every key (joins a batch the caller has open).
  ProfileBatch batch(path);
  // Assigned from strings, not literals: GCC 12 misreads a literal assigned to a string member
  // in an optimised build as an overlapping copy.
  static const std::string kUnset = "-1", kZero = "0";
  // Only these seven fields are reset. The others, such as the mail texts, winning_only, the
  // positions and the window's place, keep what the caller's struct already holds when their key
  // is missing.
  s.count = kUnset;
  s.base = kZero;
  s.range = kUnset;
  s.same_row_filter = 0;
  s.reversed_order = 0;
  s.consecutive_row_filter = 0;
  // The marks are on unless the file says otherwise, unlike the member's own initial value of 0.
  s.arrow_marks = 1;

  ReadText(path, "mail", "server", s.server);
  ReadText(path, "mail", "fromAddress", s.from_address);
  ReadText(path, "mail", "toAddress", s.to_address);
  ReadText(path, "mail", "name", s.sender_name);
  ReadText(path, "mail", "port", s.mail_port);
  ReadText(path, "mail", "security", s.mail_security);
  ReadText(path, "mail", "user", s.mail_user);
  ReadText(path, "mail", "password-command", s.password_command);
  ReadText(path, "mail", "cafile", s.ca_file);
  // The three parameters stay texts and are not checked here; a caller that needs numbers has to
  // convert them and be ready for "-1".
  ReadText(path, "expectation", "range", s.range);
  ReadText(path, "expectation", "count", s.count);
  ReadText(path, "expectation", "prev", s.base);

  ReadInt(path, "option", "Optimize", s.same_row_filter);
  ReadInt(path, "option", "MinValue1", s.reversed_order);
  ReadInt(path, "option", "MinValue2", s.consecutive_row_filter);
  ReadInt(path, "option", "MinValue3", s.winning_only);
  ReadInt(path, "option", "EfectSuuretu", s.arrow_marks);
  for (int i = 1; i <= 43; ++i) {
    // Keys count from 1 and the array from 0: select1 fills positions[0] and select43 fills
    // positions[42].
    ReadInt(path, "expectation", Format("select%d", i), s.positions[i - 1]);
  }
  ReadInt(path, "window", "Left", s.window_x);
  ReadInt(path, "window", "Top", s.window_y);
  ReadInt(path, "window", "Width", s.window_width);
  ReadInt(path, "window", "Height", s.window_height);
  ReadInt(path, "window", "Maximized", s.window_maximized);
  ReadInt(path, "window", "Tab", s.main_tab);
}

void SaveMainSettings(const std::string& path, const MainSettings& s) {
  WriteProfileText(path, "mail", "server", s.server);
  WriteProfileText(path, "mail", "fromAddress", s.from_address);
  WriteProfileText(path, "mail", "toAddress", s.to_address);
  WriteProfileText(path, "mail", "name", s.sender_name);
  WriteProfileText(path, "mail", "port", s.mail_port);
  WriteProfileText(path, "mail", "security", s.mail_security);
  WriteProfileText(path, "mail", "user", s.mail_user);
  WriteProfileText(path, "mail", "password-command", s.password_command);
  WriteProfileText(path, "mail", "cafile", s.ca_file);
  WriteProfileText(path, "expectation", "range", s.range);
  WriteProfileText(path, "expectation", "count", s.count);
  WriteProfileText(path, "expectation", "prev", s.base);
  WriteProfileText(path, "option", "Optimize", Format("%d", s.same_row_filter));
  WriteProfileText(path, "option", "MinValue1", Format("%d", s.reversed_order));
  WriteProfileText(path, "option", "MinValue2", Format("%d", s.consecutive_row_filter));
  WriteProfileText(path, "option", "MinValue3", Format("%d", s.winning_only));
  WriteProfileText(path, "option", "EfectSuuretu", Format("%d", s.arrow_marks));
  for (int i = 1; i <= 43; ++i) {
    // Zeros are written as well; if they were skipped, a row that was selected at the last save
    // and cleared since would come back selected.
    WriteProfileText(path, "expectation", Format("select%d", i), Format("%d", s.positions[i - 1]));
  }
  // Both sizes must be positive. Otherwise the whole section is skipped, the tab included, and a
  // place saved by an earlier run stays in the file.
  if (s.window_width > 0 && s.window_height > 0) {
    SaveWindowPlace(path, s);
    WriteProfileText(path, "window", "Tab", Format("%d", s.main_tab));
  }
}

// Does not test the size itself, so a caller other than SaveMainSettings must make sure the fields
// hold a real window place; otherwise zeros would replace the saved one. The tab is left out.
void SaveWindowPlace(const std::string& path, const MainSettings& s) {
  WriteProfileText(path, "window", "Left", Format("%d", s.window_x));
  WriteProfileText(path, "window", "Top", Format("%d", s.window_y));
  WriteProfileText(path, "window", "Width", Format("%d", s.window_width));
  WriteProfileText(path, "window", "Height", Format("%d", s.window_height));
  WriteProfileText(path, "window", "Maximized", Format("%d", s.window_maximized));
}

}  // namespace tallyroll
