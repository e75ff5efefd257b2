#include "retrieval/results_pages.h"

#include "files/file_names.h"
#include "platform/profile.h"
#include "platform/text.h"

// The server of the old result pages. Builds may set one with -DTALLYROLL_RESULTS_HOST=...;
// users name theirs with [retrieval] host= in the settings file. Without either the pages
// source is not used.
#ifndef TALLYROLL_RESULTS_HOST
#define TALLYROLL_RESULTS_HOST ""
#endif

namespace tallyroll {

const char* DefaultResultsHost() {
  return TALLYROLL_RESULTS_HOST;
}

std::string ResultsHost() {
  const std::string configured =
      std::string(Trim(GetProfileText(ProgramFilePath(kFileSettings), "retrieval", "host", "")));
  return configured.empty() ? DefaultResultsHost() : configured;
}

std::string MonthlyPagePath(const MonthlyPage& page) {
  return Format("/miniloto/lt6-h%2d%02d.html", page.era_year, page.month);
}

std::string PageUrl(const std::string& host, const std::string& path) {
  return "http://" + host + path;
}

std::vector<MonthlyPage> MonthlyPagesBefore(const CivilTime& now) {
  static const int kMonths[] = {10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const int current = (now.year - 1988) * 100 + now.month;
  std::vector<MonthlyPage> pages;
  int era = 20;
  for (int i = 0;; i = (i + 1) % 12) {
    const int month = kMonths[i];
    if (month == 1) ++era;
    // Ends at the current month; ">=" also ends a walk that started after it (a clock set
    // before October 2008), which would otherwise never meet it.
    if (era * 100 + month >= current) break;
    pages.push_back({era, month});
  }
  return pages;
}

}  // namespace tallyroll
