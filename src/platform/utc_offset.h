// How far local time is ahead of UTC at a moment, for the time zone in mail dates.
#pragma once

#include <ctime>

namespace tallyroll {

// Seconds east of UTC (Japan: +32400) in the local time zone at `when`.
long UtcOffsetSeconds(std::time_t when);

}  // namespace tallyroll
