// The csv source: whole-history files in a layout the importer reads, tried in order. A file is
// trusted only when every known draw it also holds (stored, or brought by an earlier source)
// carries the same numbers; then the draws after the known ones are taken from it. A file that
// ends before a draw known to exist hands over to the next address.
#include <algorithm>
#include <map>
#include <optional>

#include "importer/history_layouts.h"
#include "platform/fileio.h"
#include "platform/text.h"
#include "retrieval/draw_sources.h"
#include "store/draw_rows.h"

namespace tallyroll {
namespace {

std::string NumbersText(const DrawRecord& r) {
  const DrawRecord s = WithSortedNumbers(r);
  return Format("%d %d %d %d %d %d + %d", s.main[0], s.main[1], s.main[2], s.main[3], s.main[4],
                s.main[5], s.bonus);
}

// The file's name in the messages: the last piece of the address.
std::string FileNameOf(const std::string& url) {
  const std::string path = url.substr(0, url.find_first_of("?#"));
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.empty() ? url : name;
}

// The draws of one downloaded file after the stored ones, or the reason the file is not used.
SourceResult ReadOneFile(const SourceRun& run, const std::string& url) {
  SourceResult result;
  const std::string name = FileNameOf(url);
  ParsedHistoryFile parsed = ParseHistoryFile(ReadFileBytes(run.work_file).value_or(""), name);
  if (!parsed.ok) {
    result.failure = parsed.message;
    return result;
  }
  if (parsed.layout != HistoryLayout::kOwn && parsed.layout != HistoryLayout::kThirdParty) {
    result.failure = name + " は全回分の CSV ではありません";
    return result;
  }
  const int stored = run.stored_count();
  std::map<int, DrawRecord> newer;
  for (const DrawRecord& d : parsed.records) {
    if (d.number <= stored) {
      const DrawRecord kept = run.Known(d.number);
      if (d.number >= 1 && !SameNumbers(kept, d)) {
        result.failure = Format(
            "第%d回の数字が保存済みのデータと異なります (保存済み %s, %s は "
            "%s)。このファイルは使いません",
            d.number, NumbersText(kept).c_str(), name.c_str(), NumbersText(d).c_str());
        return result;
      }
      continue;
    }
    if (!newer.emplace(d.number, d).second) {
      result.failure = Format("%s: 第%d回が重複しています", name.c_str(), d.number);
      return result;
    }
  }
  for (const DrawRecord& d : parsed.records) {
    result.newest_known = std::max(result.newest_known, d.number);
  }
  if (newer.empty()) {
    result.kind = SourceResult::Kind::kUpToDate;
    return result;
  }
  for (auto& [number, d] : newer) result.draws.push_back(d);
  if (const std::string problem = CheckNewerDraws(run, result.draws); !problem.empty()) {
    result.draws.clear();
    result.newest_known = 0;
    result.failure = name + ": " + problem;
    return result;
  }
  result.kind = SourceResult::Kind::kNewDraws;
  if (parsed.payouts_missing) result.notes.push_back(parsed.note);
  return result;
}

}  // namespace

SourceResult ReadCsvSource(const SourceRun& run, const std::vector<std::string>& addresses) {
  SourceResult result;
  std::optional<SourceResult> best;
  std::vector<std::string> reasons;
  for (const std::string& url : addresses) {
    if (run.progress->StopRequested()) {
      result.stopped = true;
      break;
    }
    run.progress->Report(FileNameOf(url));
    const DownloadResult got = DownloadToFile(url, run.work_file, run.download);
    if (got.code == kDownloadStopped) {
      result.stopped = true;
      break;
    }
    if (!got.ok()) {
      reasons.push_back(url + " を取得できませんでした (" + DownloadFailureText(got) + ")");
      if (got.code == kDownloadDeadline) break;
      continue;
    }
    SourceResult one = ReadOneFile(run, url);
    if (one.kind == SourceResult::Kind::kFailed) {
      reasons.push_back(one.failure);
      continue;
    }
    // A file that ends before a draw known to exist is kept only until a fuller one is found.
    if (!best || one.draws.size() > best->draws.size()) best = std::move(one);
    const int reached = run.stored_count() + static_cast<int>(best->draws.size());
    if (reached >= std::max(run.wanted, best->newest_known)) return *best;
  }
  if (best) {
    best->stopped = result.stopped;
    return *best;
  }
  if (addresses.empty()) reasons.push_back("アドレスがありません");
  for (const std::string& reason : reasons) {
    result.failure += (result.failure.empty() ? "" : " / ") + reason;
  }
  if (result.stopped && result.failure.empty()) result.failure = "中止しました";
  return result;
}

}  // namespace tallyroll
