/*
 * Converts between calendar fields and a day count held as a double, with day 0 at 1899-12-30.
 * FromCivil checks the fields, takes whole days from DaysFromCivil and attaches the time of day as
 * a fraction; ToCivil splits the number again and goes back through CivilFromDays. Both integer
 * helpers count from 1970-01-01, so kOleEpoch is subtracted one way and added the other.
 */
#include "platform/oledate.h"

#include <cmath>

namespace tallyroll {

long long DaysFromCivil(int y, int m, int d) {
  // January and February count as months of the previous year, which puts the leap day last: 29
  // February gets doy 365.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Leap days are taken out before dividing: the last day of an era, doe 146096, gives 145999 /
  // 365 = 399, where a plain division would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

namespace {
// 1899-12-30 counted from 1970-01-01.
constexpr long long kOleEpoch = -25569;

bool ValidCivil(const CivilTime& t) {
  if (t.year < 100 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  int max_day = kDays[t.month - 1] + (t.month == 2 && leap ? 1 : 0);
  return t.day <= max_day && t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 &&
         t.second >= 0 && t.second < 60;
}
}  // namespace

// days_ stays 0.0, so ToCivil gives the epoch here too; only valid() tells the two apart.
OleDateTime OleDateTime::Invalid() {
  OleDateTime d;
  d.valid_ = false;
  return d;
}

OleDateTime OleDateTime::FromCivil(const CivilTime& t) {
  if (!ValidCivil(t)) return Invalid();
  double days = static_cast<double>(DaysFromCivil(t.year, t.month, t.day) - kOleEpoch);
  // 1899-12-29 06:00 is day -1 with fraction 0.25, stored as -1.25.
  double fraction = (t.hour * 3600.0 + t.minute * 60.0 + t.second) / 86400.0;
  // Before the epoch the fraction counts away from day 0, as OLE dates do.
  return OleDateTime(days >= 0 ? days + fraction : days - fraction);
}

bool OleDaysInRange(double days) {
  return std::isfinite(days) && days >= kOleDaysMin && days < kOleDaysEnd;
}

CivilTime OleDateTime::ToCivil() const {
  // Must come before the cast to long long, which is undefined for NaN or 1e300.
  if (!OleDaysInRange(days_)) return CivilTime{};
  double whole = std::trunc(days_);
  double fraction = std::fabs(days_ - whole);
  long long seconds = std::llround(fraction * 86400.0);
  long long day_number = static_cast<long long>(whole);
  if (seconds >= 86400) {
    seconds -= 86400;
    day_number += days_ >= 0 ? 1 : -1;
  }
  CivilTime t;
  CivilFromDays(day_number + kOleEpoch, t.year, t.month, t.day);
  t.hour = static_cast<int>(seconds / 3600);
  t.minute = static_cast<int>(seconds / 60 % 60);
  t.second = static_cast<int>(seconds % 60);
  return t;
}

}  // namespace tallyroll
