// Where 最新データ取得 looks for draws: the [retrieval] keys of the settings file.
#pragma once

#include <string>
#include <vector>

namespace tallyroll {

// The pages source joins them, last, when a host for it is configured.
inline constexpr char kDefaultSources[] = "official csv";
inline constexpr char kDefaultOfficialBase[] =
    "https://www.mizuhobank.co.jp/retail/takarakuji/loto/loto6/csv/";
inline constexpr char kDefaultCsvAddresses[] =
    "https://loto6.thekyo.jp/data/loto6.csv https://kujishirube.info/loto6/csv/loto6-all.csv";
inline constexpr int kDefaultDeadlineSeconds = 300;
inline constexpr int kDefaultConnectSeconds = 10;
inline constexpr int kDefaultStallSeconds = 15;

struct FetchSettings {
  std::vector<std::string> sources;        // [retrieval] sources: "official", "csv", "pages"
  std::string official_base;               // [retrieval] official, ending in "/"
  std::vector<std::string> csv_addresses;  // [retrieval] csv
  std::string pages_host;                  // [retrieval] host; empty: none configured
  int deadline_seconds = kDefaultDeadlineSeconds;  // [retrieval] deadline, for the whole fetch
  // [retrieval] connect and stall: per request, the seconds to open the connection and the
  // seconds without a byte after which a download fails.
  int connect_seconds = kDefaultConnectSeconds;
  int stall_seconds = kDefaultStallSeconds;
  std::string ca_file;  // [retrieval] cafile: a PEM bundle trusted for every source
};

// [retrieval] cafile, also trusted by the version check; empty for the system's authorities.
std::string RetrievalCaFile();

// The blank-separated words of a text.
std::vector<std::string> SplitWords(const std::string& text);

// The settings of the program folder's settings file; an empty or missing key takes its
// default, a time limit below 1 second too.
FetchSettings ReadFetchSettings();

}  // namespace tallyroll
