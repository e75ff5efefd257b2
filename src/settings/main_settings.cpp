#include "settings/main_settings.h"

#include "platform/profile.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

constexpr int kMissingInt = -32768;

void ReadText(const std::string& path, const char* section, const char* key, std::string& value) {
  std::string read = GetProfileText(path, section, key, "None", 1024);
  if (read != "None") value = std::move(read);
}

void ReadInt(const std::string& path, const char* section, const std::string& key, int& value) {
  int read = GetProfileInteger(path, section, key, kMissingInt);
  if (read != kMissingInt) value = read;
}

}  // namespace

void LoadMainSettings(const std::string& path, MainSettings& s) {
  s.count = "-1";
  s.base = "0";
  s.range = "-1";
  s.same_row_filter = 0;
  s.reversed_order = 0;
  s.consecutive_row_filter = 0;
  s.arrow_marks = 1;

  ReadText(path, "mail", "server", s.server);
  ReadText(path, "mail", "fromAddress", s.from_address);
  ReadText(path, "mail", "toAddress", s.to_address);
  ReadText(path, "mail", "name", s.sender_name);
  ReadText(path, "expectation", "range", s.range);
  ReadText(path, "expectation", "count", s.count);
  ReadText(path, "expectation", "prev", s.base);

  ReadInt(path, "option", "Optimize", s.same_row_filter);
  ReadInt(path, "option", "MinValue1", s.reversed_order);
  ReadInt(path, "option", "MinValue2", s.consecutive_row_filter);
  ReadInt(path, "option", "MinValue3", s.winning_only);
  ReadInt(path, "option", "EfectSuuretu", s.arrow_marks);
  for (int i = 1; i <= 43; ++i) {
    ReadInt(path, "expectation", Format("select%d", i), s.positions[i - 1]);
  }
}

void SaveMainSettings(const std::string& path, const MainSettings& s) {
  WriteProfileText(path, "mail", "server", s.server);
  WriteProfileText(path, "mail", "fromAddress", s.from_address);
  WriteProfileText(path, "mail", "toAddress", s.to_address);
  WriteProfileText(path, "mail", "name", s.sender_name);
  WriteProfileText(path, "expectation", "range", s.range);
  WriteProfileText(path, "expectation", "count", s.count);
  WriteProfileText(path, "expectation", "prev", s.base);
  WriteProfileText(path, "option", "Optimize", Format("%d", s.same_row_filter));
  WriteProfileText(path, "option", "MinValue1", Format("%d", s.reversed_order));
  WriteProfileText(path, "option", "MinValue2", Format("%d", s.consecutive_row_filter));
  WriteProfileText(path, "option", "MinValue3", Format("%d", s.winning_only));
  WriteProfileText(path, "option", "EfectSuuretu", Format("%d", s.arrow_marks));
  for (int i = 1; i <= 43; ++i) {
    WriteProfileText(path, "expectation", Format("select%d", i), Format("%d", s.positions[i - 1]));
  }
}

}  // namespace tallyroll
