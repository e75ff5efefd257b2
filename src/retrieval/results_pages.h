// Where the bank's LOTO6 result pages are, and which monthly pages a run fetches.
#pragma once

#include <string>
#include <vector>

#include "platform/oledate.h"

namespace tallyroll {

// The host (with an optional ":port") serving the result pages: the settings file's
// [retrieval] host when it names one, else the host built into the program, which is empty
// unless the build names one.
std::string ResultsHost();
const char* DefaultResultsHost();

struct MonthlyPage {
  int era_year = 0;  // calendar year - 1988
  int month = 0;     // 1..12
  bool operator==(const MonthlyPage&) const = default;
};

// "/miniloto/lt6-h2112.html" for era year 21, month 12.
std::string MonthlyPagePath(const MonthlyPage& page);
inline constexpr char kNewestPagePath[] = "/miniloto/lt6-new.html";
std::string PageUrl(const std::string& host, const std::string& path);

// The monthly pages of a run at `now`, in the order they are fetched: October 2008 up to the
// month before the current one. The current month is served by the newest page. A clock
// before October 2008 gives no monthly page at all.
std::vector<MonthlyPage> MonthlyPagesBefore(const CivilTime& now);

}  // namespace tallyroll
