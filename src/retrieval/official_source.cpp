// The official source: the list file gives the newest published draw M, then one per-draw file
// A102NNNN.CSV for each draw after the stored ones, one request at a time, up to M and never
// past it. A draw that cannot be had ends the walk: the draws before it are kept, none after,
// and the next source is asked for the rest.
#include <optional>

#include "importer/history_layouts.h"
#include "platform/fileio.h"
#include "platform/text.h"
#include "retrieval/draw_sources.h"

namespace tallyroll {
namespace {

constexpr int kMaxDrawsAhead = 5000;

// The draw of one downloaded per-draw file, or the reason it cannot be used.
std::optional<DrawRecord> ReadDrawFile(const SourceRun& run, const std::string& name, int number,
                                       std::string& reason) {
  const std::optional<std::string> bytes = ReadFileBytes(run.work_file);
  if (!bytes) {
    reason = "ファイルを読めません";
    return std::nullopt;
  }
  ParsedHistoryFile parsed = ParseHistoryFile(*bytes, name);
  if (!parsed.ok) {
    reason = parsed.message;
    return std::nullopt;
  }
  if (parsed.layout != HistoryLayout::kResultFile || parsed.records.size() != 1) {
    reason = name + " は 1 回分の結果ファイルではありません";
    return std::nullopt;
  }
  if (parsed.records[0].number != number) {
    reason = Format("%s には第%d回が入っています", name.c_str(), parsed.records[0].number);
    return std::nullopt;
  }
  return parsed.records[0];
}

}  // namespace

SourceResult ReadOfficialSource(const SourceRun& run, const std::string& base) {
  SourceResult result;
  run.progress->Report("一覧 loto6.csv");
  const DownloadResult list = DownloadToFile(base + "loto6.csv", run.work_file, run.download);
  if (!list.ok()) {
    result.stopped = list.code == kDownloadStopped;
    result.failure = "一覧 loto6.csv を取得できませんでした (" + DownloadFailureText(list) + ")";
    return result;
  }
  const std::optional<int> newest = NewestListedDraw(ReadFileBytes(run.work_file).value_or(""));
  if (!newest) {
    result.failure = "一覧 loto6.csv に第…回ロト６ の行がありません";
    return result;
  }
  const int stored = run.stored_count();
  result.newest_known = *newest;
  if (*newest <= stored) {
    result.kind = SourceResult::Kind::kUpToDate;
    return result;
  }
  // Two draws a week: a list this far ahead of the history is not the bank's.
  if (*newest - stored > kMaxDrawsAhead) {
    result.newest_known = 0;
    result.failure =
        Format("一覧 loto6.csv の第%d回は保存済みの第%d回から離れすぎています", *newest, stored);
    return result;
  }

  std::string gap;
  for (int number = stored + 1; number <= *newest; ++number) {
    if (run.progress->StopRequested()) {
      result.stopped = true;
      break;
    }
    run.progress->Report(Format("第%d回 / 第%d回", number, *newest));
    const std::string name = Format("A102%04d.CSV", number);
    const DownloadResult got = DownloadToFile(base + name, run.work_file, run.download);
    if (got.code == kDownloadStopped) {
      result.stopped = true;
      break;
    }
    std::string reason;
    std::optional<DrawRecord> draw;
    if (!got.ok()) {
      reason = DownloadFailureText(got);
    } else {
      draw = ReadDrawFile(run, name, number, reason);
    }
    if (draw) {
      result.draws.push_back(*draw);
      reason = CheckNewerDraws(run, result.draws, result.draws.size() - 1);
      if (!reason.empty()) result.draws.pop_back();
    }
    if (!reason.empty()) {
      gap = Format("第%d回のデータを取得できませんでした (%s)", number, reason.c_str());
      break;
    }
  }

  if (result.draws.empty()) {
    result.failure = result.stopped ? "中止しました" : gap;
    return result;
  }
  result.kind = SourceResult::Kind::kNewDraws;
  result.shortfall = gap;
  return result;
}

}  // namespace tallyroll
