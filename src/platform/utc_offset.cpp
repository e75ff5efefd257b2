/*
 * Asks localtime_r, so daylight saving in force at `when` is counted.
 */
#include "platform/utc_offset.h"

namespace tallyroll {

long UtcOffsetSeconds(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local.tm_gmtoff;
}

}  // namespace tallyroll
