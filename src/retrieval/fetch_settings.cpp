/*
 * Builds the fetch settings from the settings file, reading it anew on each call. Texts pass
 * through Setting and time limits through a local helper, both of which replace unusable values
 * with defaults; SplitWords then cuts the lists into words.
 */
#include "retrieval/fetch_settings.h"

#include "files/file_names.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "retrieval/results_pages.h"

namespace tallyroll {
namespace {

// Trimming comes before the test, so a value of blanks alone also takes the fallback.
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
    const std::size_t start = text.find_first_not_of(" \t", at);
    // Only blanks are left, so trailing ones add no empty word.
    if (start == std::string::npos) break;
    std::size_t end = text.find_first_of(" \t", start);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

std::string RetrievalCaFile() {
  return std::string(
      Trim(GetProfileText(ProgramFilePath(kFileSettings), "retrieval", "cafile", "", 4096)));
}

FetchSettings ReadFetchSettings() {
  const std::string path = ProgramFilePath(kFileSettings);
  FetchSettings settings;
  settings.pages_host = ResultsHost();
  const std::string sources = Setting(path, "sources", "");
  settings.sources = SplitWords(sources.empty() ? kDefaultSources : sources);
  // Only the default list gains "pages"; a list the user wrote is kept as it is, even with a host
  // configured.
  if (sources.empty() && !settings.pages_host.empty()) settings.sources.push_back("pages");
  settings.official_base = Setting(path, "official", kDefaultOfficialBase);
  // The fallback keeps this text from being empty, as back() requires. File names are appended
  // directly, so without the slash "csv" and "loto6.csv" would become "csvloto6.csv".
  if (settings.official_base.back() != '/') settings.official_base += '/';
  settings.csv_addresses = SplitWords(Setting(path, "csv", kDefaultCsvAddresses));
  auto seconds = [&](const char* key, int fallback) {
    const int value = GetProfileInteger(path, "retrieval", key, fallback);
    // Zero does not mean unlimited: deadline=0 gives 300 seconds.
    return value >= 1 ? value : fallback;
  };
  settings.deadline_seconds = seconds("deadline", kDefaultDeadlineSeconds);
  settings.connect_seconds = seconds("connect", kDefaultConnectSeconds);
  settings.stall_seconds = seconds("stall", kDefaultStallSeconds);
  settings.ca_file = RetrievalCaFile();
  return settings;
}

}  // namespace tallyroll
