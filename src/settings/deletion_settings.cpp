/*
 * Moves the deletion settings between the struct and one section of the settings file. Loading and
 * saving spell out the same key names separately, so a key changed in one has to be changed in the
 * other or its value is lost on the next load.
 */
#include "settings/deletion_settings.h"

#include "platform/profile.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

constexpr char kSection[] = "delete";

}  // namespace

DeletionSettings LoadDeletionSettings(const std::string& ini_path) {
  // One read of the file for the 89 keys (joins a batch the caller has open).
  ProfileBatch batch(ini_path);
  DeletionSettings s;
  auto read = [&](const std::string& key, int& value) {
    // The field's current value is passed as the fallback, which is how a missing key keeps its
    // default.
    value = GetProfileInteger(ini_path, kSection, key, value);
  };
  // Keys and array slots share the numbers 1 to 43; slot 0 is not stored.
  for (int n = 1; n <= 43; ++n) read(Format("Number%d", n), s.numbers[n]);
  for (int r = 1; r <= 43; ++r) read(Format("NumberIndex%d", r), s.ranks[r]);
  read("Yuukou", s.number_preset);
  read("YuukouIndex", s.rank_preset);
  read("IfCondition", s.condition);
  return s;
}

void SaveDeletionSettings(const std::string& ini_path, const DeletionSettings& s) {
  auto write = [&](const std::string& key, int value) {
    WriteProfileText(ini_path, kSection, key, Format("%d", value));
  };
  for (int n = 1; n <= 43; ++n) write(Format("Number%d", n), s.numbers[n]);
  for (int r = 1; r <= 43; ++r) write(Format("NumberIndex%d", r), s.ranks[r]);
  write("Yuukou", s.number_preset);
  write("YuukouIndex", s.rank_preset);
  write("IfCondition", s.condition);
}

}  // namespace tallyroll
