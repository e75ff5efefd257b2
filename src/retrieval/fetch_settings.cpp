/*
 * Builds the fetch settings from the settings file. Text keys go through one helper that trims the
 * value and falls back to a default when nothing is left; the list keys are then cut into words,
 * and the host comes from ResultsHost with its own default.
 */
#include "retrieval/fetch_settings.h"

#include "files/file_names.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "retrieval/results_pages.h"

namespace tallyroll {
namespace {

std::string Setting(const std::string& path, const char* key, const char* fallback) {
  // Room for a few long addresses.
  const std::string value(Trim(GetProfileText(path, "retrieval", key, "", 4096)));
  return value.empty() ? fallback : value;
}

}  // namespace

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    // A run of blanks gives no empty word: " a  b" becomes "a" and "b", and trailing blanks end
    // the loop here.
    const std::size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string::npos) break;
    std::size_t end = text.find_first_of(" \t", start);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

FetchSettings ReadFetchSettings() {
  const std::string path = ProgramFilePath(kFileSettings);
  FetchSettings settings;
  settings.sources = SplitWords(Setting(path, "sources", kDefaultSources));
  settings.official_base = Setting(path, "official", kDefaultOfficialBase);
  // back() needs a non-empty text, which holds because the fallback is not empty. The slash lets a
  // file name be appended directly.
  if (settings.official_base.back() != '/') settings.official_base += '/';
  settings.csv_addresses = SplitWords(Setting(path, "csv", kDefaultCsvAddresses));
  settings.pages_host = ResultsHost();
  const int deadline = GetProfileInteger(path, "retrieval", "deadline", kDefaultDeadlineSeconds);
  settings.deadline_seconds = deadline >= 1 ? deadline : kDefaultDeadlineSeconds;
  return settings;
}

}  // namespace tallyroll
