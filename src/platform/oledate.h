// OLE automation dates: days since 30 December 1899 00:00 as a double, the time of day as the
// fraction, with a valid/invalid status.
#pragma once

#include <string>

namespace tallyroll {

struct CivilTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
};

class OleDateTime {
 public:
  OleDateTime() = default;
  explicit OleDateTime(double days) : days_(days) {}
  static OleDateTime FromCivil(const CivilTime& t);  // invalid when a field is out of range
  static OleDateTime Invalid();

  double days() const { return days_; }
  bool valid() const { return valid_; }
  // Rounded to the nearest second, as the platform does for display. Days out of range give
  // the epoch, 1899-12-30 00:00:00 (callers that read dates from outside refuse those first).
  CivilTime ToCivil() const;
  int year() const { return ToCivil().year; }
  int month() const { return ToCivil().month; }
  int day() const { return ToCivil().day; }
  int second() const { return ToCivil().second; }

 private:
  double days_ = 0.0;
  bool valid_ = true;
};

// The dates an OLE date can hold: 0100-01-01 00:00:00 to 9999-12-31 23:59:59, finite. Outside
// them (NaN, infinities, ±1e300) no calendar date exists.
inline constexpr double kOleDaysMin = -657434.0;
inline constexpr double kOleDaysEnd = 2958466.0;  // 10000-01-01, not included
bool OleDaysInRange(double days);

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
long long DaysFromCivil(int year, int month, int day);
void CivilFromDays(long long days, int& year, int& month, int& day);

}  // namespace tallyroll
