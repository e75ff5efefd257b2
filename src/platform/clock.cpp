/*
 * Supplies the local time, either from the system or from one fixed value kept in a function-local
 * static; LocalNow and OleNow both follow that value until FixClock clears it with nullopt.
 */
#include "platform/clock.h"

#include <cstdio>
#include <ctime>

namespace tallyroll {
namespace {
std::optional<CivilTime>& Fixed() {
  static std::optional<CivilTime> fixed;
  return fixed;
}
}  // namespace

CivilTime LocalNow() {
  if (Fixed()) return *Fixed();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

OleDateTime OleNow() {
  return OleDateTime::FromCivil(LocalNow());
}

void FixClock(std::optional<CivilTime> fixed) {
  Fixed() = fixed;
}

std::optional<CivilTime> ParseIsoTime(const char* text) {
  CivilTime t;
  char tail = 0;
  // The final %c matches only when text follows the seconds, which makes the count 7 instead of 6.
  if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                  &t.second, &tail) != 6) {
    return std::nullopt;
  }
  if (!OleDateTime::FromCivil(t).valid()) return std::nullopt;
  return t;
}

}  // namespace tallyroll
