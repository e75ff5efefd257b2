#include "verify/verify_log.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/append_file.h"
#include "platform/fileio.h"
#include "platform/text.h"
#include "store/draw_table.h"

namespace tallyroll {
namespace {

// The log is small: a run is a line of about 150 bytes.
constexpr std::size_t kRotateAt = 1 << 20;

int RunsIn(const std::string& path, const std::string& prefix) {
  const FileRead read = ReadRegularFile(path, 4 * kRotateAt);
  if (!read.ok()) return 0;
  int runs = 0;
  for (std::string_view line : SplitLines(read.bytes)) {
    // A line cut short by a crash still names its history, and is counted as the run it was.
    runs += line.starts_with(prefix) ? 1 : 0;
  }
  return runs;
}

}  // namespace

std::string HistoryKey(const DrawTable& table) {
  // FNV-1a over the draw numbers, the drawn numbers and the prizes of every draw.
  std::uint64_t hash = 14695981039346656037ull;
  // The doubles' bits are mixed as they are: no value, however odd, is converted.
  auto mix = [&](double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
      hash ^= (bits >> (8 * i)) & 0xffu;
      hash *= 1099511628211ull;
    }
  };
  for (int draw = 1; draw <= table.draw_count(); ++draw) {
    for (int column = 1; column <= 19; ++column) {
      if (column != 2) mix(table.Value(draw, column));
    }
  }
  return Format("%d:%016llx", table.draw_count(), static_cast<unsigned long long>(hash));
}

double AdjustedPValue(double p_value, int runs) {
  return std::min(1.0, p_value * std::max(runs, 1));
}

VerifyRuns RecordVerification(const std::string& path, const std::string& history_key,
                              const VerifyResult& result) {
  const VerifyParams& p = result.params;
  std::string positions;
  for (int position : PositionsOfMask(p.selection)) {
    positions += (positions.empty() ? "" : " ") + std::to_string(position);
  }
  const std::string prefix = "history=" + history_key + "\t";
  const std::string line =
      prefix + Format(
                   "method=%s\ttest-draws=%d\tdone=%d\tselect=%s\tcount=%d\trange=%d\t"
                   "base=%d\torder=%d\tp-value=%.6g\tprize-p-value=%.6g\n",
                   p.method == VerifyMethod::kBest ? "best" : "fixed", p.test_draws,
                   result.totals.draws, positions.c_str(), p.count, p.width, p.base,
                   p.order ? 1 : 0, result.totals.p_value, result.totals.prize_p_value);
  VerifyRuns runs;
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) MakeDirectories(path.substr(0, slash));
  runs.logged = AppendToLog(path, line, kRotateAt);
  runs.runs = RunsIn(path + ".1", prefix) + RunsIn(path, prefix);
  if (!runs.logged) ++runs.runs;
  runs.runs = std::max(runs.runs, 1);
  runs.adjusted_p = AdjustedPValue(result.totals.p_value, runs.runs);
  return runs;
}

}  // namespace tallyroll
