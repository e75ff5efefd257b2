// The local clock every part reads; a front end may fix it (tallyroll-cli --now).
#pragma once

#include <optional>

#include "platform/oledate.h"

namespace tallyroll {

CivilTime LocalNow();
OleDateTime OleNow();
void FixClock(std::optional<CivilTime> fixed);
// Parses "YYYY-MM-DDTHH:MM:SS"; nullopt when malformed or out of range.
std::optional<CivilTime> ParseIsoTime(const char* text);

}  // namespace tallyroll
