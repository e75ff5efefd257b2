/*
 * Builds one time-stamped line per step and appends it to the log.
 */
#include "cycle/cycle_log.h"

#include "platform/append_file.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace tallyroll {

bool CycleLog::Write(std::string_view step, bool ok, std::string_view outcome) {
  const CivilTime t = LocalNow();
  std::string line =
      Format("%04d-%02d-%02dT%02d:%02d:%02d ", t.year, t.month, t.day, t.hour, t.minute, t.second);
  line += step;
  line += ok ? " ok" : " failed";
  if (!outcome.empty()) {
    line += ' ';
    // Each line end character becomes one blank, so "\r\n" leaves two and the entry stays on one
    // line.
    for (char c : outcome) line += c == '\n' || c == '\r' ? ' ' : c;
  }
  line += '\n';
  return AppendToLog(path_, line, kCycleLogRotateBytes);
}

}  // namespace tallyroll
