#include "platform/utc_offset.h"

#include "platform/oledate.h"

namespace tallyroll {

long UtcOffsetSeconds(std::time_t when) {
  // The C library's tm has no offset field here: the local clock reading taken as if it were
  // UTC, less the moment itself.
  std::tm local{};
  localtime_s(&local, &when);
  const long long as_utc =
      DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) * 86400LL +
      local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
  return static_cast<long>(as_utc - static_cast<long long>(when));
}

}  // namespace tallyroll
