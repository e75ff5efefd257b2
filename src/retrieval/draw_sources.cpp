/*
 * Brings in the draws that follow the stored ones by asking the configured sources in turn, until
 * one has answered and no draw known to exist is missing. RunDrawSources prepares one SourceRun
 * with limits, stop check and work file, and passes it to each source through ReadSource. Draws a
 * source delivers are appended to run.fetched, so the next source continues after them and can
 * compare against them through SourceRun::Known. CheckNewerDraws holds the rules for new draws,
 * and DownloadFailureText words download errors for the messages.
 */
#include "retrieval/draw_sources.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "files/file_names.h"
#include "platform/fileio.h"
#include "platform/text.h"
#include "store/draw_rows.h"

namespace tallyroll {
namespace {

std::string DayText(const OleDateTime& date) {
  const CivilTime t = date.ToCivil();
  return Format("%d-%02d-%02d", t.year, t.month, t.day);
}

// A fresh, uniquely named file in the program folder for the downloads of one run, so that two
// runs never share one.
std::string UniqueWorkFile() {
  const std::string path = CreateUniqueFile(ProgramFilePath(kFileArchive) + ".fetch.");
  return path.empty() ? ProgramFilePath(kFileResultsTempXml) + ".fetch" : path;
}

SourceResult ReadSource(const std::string& name, const SourceRun& run,
                        const FetchSettings& settings) {
  if (name == "official") return ReadOfficialSource(run, settings.official_base);
  if (name == "csv") return ReadCsvSource(run, settings.csv_addresses);
  // The failing paths fill in just the text and leave kind at its default, as ReadOneFile does for
  // a file it refuses.
  SourceResult unknown;
  if (name == "pages") {
    if (!settings.pages_host.empty()) return ReadPagesSource(run, settings.pages_host);
    unknown.failure = "[retrieval] host が設定されていません";
    return unknown;
  }
  unknown.failure = "取得元の名前は official, csv, pages のどれかです";
  return unknown;
}

}  // namespace

// Table rows come first, then the fetched draws in order. With 100 rows in the table, number 102
// is fetched[1]. This works because fetched has no gaps, and number must not go past the last
// fetched draw.
DrawRecord SourceRun::Known(int number) const {
  const int in_table = stored->draw_count();
  return number <= in_table ? RecordFromRow(*stored, number)
                            : fetched[static_cast<std::size_t>(number - in_table - 1)];
}

// Returns the first problem found, or an empty string when the draws continue the known ones
// without a gap. Entries before from are skipped, but still count towards the expected numbers.
std::string CheckNewerDraws(const SourceRun& run, const std::vector<DrawRecord>& draws,
                            std::size_t from) {
  const int stored = run.stored_count();
  // The date to compare with is that of the draw just before from, else of the last known draw,
  // else 0 when there is none.
  double previous = from > 0 && from <= draws.size() ? draws[from - 1].date.days()
                    : stored > 0                     ? run.Known(stored).date.days()
                                                     : 0.0;
  for (std::size_t i = from; i < draws.size(); ++i) {
    const DrawRecord& d = draws[i];
    // With 100 known draws, index 0 must be draw 101 and index 2 draw 103; a gap, a repeat or a
    // wrong order fails here.
    const int expected = stored + 1 + static_cast<int>(i);
    if (d.number != expected) return Format("第%d回のデータがありません", expected);
    const std::string problem = CheckDrawRecord(d);
    if (!problem.empty()) return Format("第%d回: %s", d.number, problem.c_str());
    if (d.date.days() < previous) {
      return Format("第%d回の日付 %s が前の回より前です", d.number, DayText(d.date).c_str());
    }
    // A draw of a day after the clock's cannot have been held yet.
    if (std::floor(d.date.days()) > std::floor(run.now_days)) {
      // Whole days are compared, so a draw dated this evening passes even in the morning.
      return Format("第%d回の日付 %s はまだ来ていません", d.number, DayText(d.date).c_str());
    }
    previous = d.date.days();
  }
  return {};
}

std::string DownloadFailureText(const DownloadResult& result) {
  switch (result.code) {
    case kDownloadHttpStatus:
      return Format("HTTP %ld", result.status);
    case kDownloadUntrustedRedirect:
      return "HTTPS でも同じホストでもない転送先への転送です";
    case kDownloadStopped:
      return "中止しました";
    case kDownloadDeadline:
      return "取得全体の制限時間を過ぎました";
    case kDownloadTooLarge:
      return "サイズの上限を超えています";
    case kDownloadCertificate:
      return "サーバーの証明書を確認できません: " + result.error;
    case kDownloadTimedOut:
      // A timeout after the server began to answer is worded as a stall, one before that as no
      // answer.
      return result.answered() ? "応答が途中で止まりました (" + result.error + ")"
                               : "応答がありません (" + result.error + ")";
    default:
      break;
  }
  return result.answered() ? result.error : "応答がありません (" + result.error + ")";
}

FetchOutcome RunDrawSources(const FetchRequest& request, TaskProgress& progress) {
  FetchOutcome outcome;
  SourceRun run;
  run.stored = request.stored;
  run.now = request.now;
  run.now_days = OleDateTime::FromCivil(request.now).days();
  run.download = request.download;
  const FetchSettings& settings = request.settings;
  // The settings give the per-request limits; a caller that asks for less than the built-in
  // ones narrows them further.
  const DownloadOptions built_in;
  const long connect_ms = static_cast<long>(settings.connect_seconds) * 1000;
  // A request value below the built-in one counts as a deliberate narrowing and the smaller of it
  // and the setting wins; otherwise the setting applies alone. If the built-in were 10000, a
  // request of 5000 with a setting of 8 seconds would give 5000, and a request of 10000 would give
  // 8000.
  run.download.connect_timeout_ms = run.download.connect_timeout_ms < built_in.connect_timeout_ms
                                        ? std::min(run.download.connect_timeout_ms, connect_ms)
                                        : connect_ms;
  const long stall_s = settings.stall_seconds;
  // Same rule, except that a request of 0 or less counts as not given, so it cannot win the
  // minimum.
  run.download.stall_timeout_s =
      run.download.stall_timeout_s > 0 && run.download.stall_timeout_s < built_in.stall_timeout_s
          ? std::min(run.download.stall_timeout_s, stall_s)
          : stall_s;
  if (!settings.ca_file.empty()) run.download.ca_file = settings.ca_file;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(settings.deadline_seconds);
  // The earlier deadline wins. From here on the deadline is set, which the loop below relies on
  // when it dereferences it.
  if (!run.download.deadline || deadline < *run.download.deadline) run.download.deadline = deadline;
  run.download.stop_requested = [&progress] { return progress.StopRequested(); };
  run.progress = &progress;
  run.work_file = UniqueWorkFile();

  const int stored = run.stored_count();
  int newest_known = stored;
  bool answered = false;  // a source told where the draws end
  bool stopped = false;
  for (const std::string& name : settings.sources) {
    if (progress.StopRequested()) {
      stopped = true;
      break;
    }
    if (std::chrono::steady_clock::now() >= *run.download.deadline) {
      outcome.failures.push_back(Format("%s: 取得全体の制限時間 (%d 秒) を過ぎました", name.c_str(),
                                        settings.deadline_seconds));
      break;
    }
    // Tells the source how far the draws are known to go. If an earlier source named draw 103 but
    // delivered only up to 101, a csv file reaching 102 is not enough to end that source's search.
    run.wanted = newest_known;
    SourceResult result = ReadSource(name, run, settings);
    newest_known = std::max(newest_known, result.newest_known);
    if (!result.draws.empty()) {
      outcome.shares.push_back({name, result.draws.front().number, result.draws.back().number});
      // Appending in order keeps the numbering that Known depends on.
      run.fetched.insert(run.fetched.end(), result.draws.begin(), result.draws.end());
      newest_known = std::max(newest_known, run.stored_count());
    }
    outcome.notes.insert(outcome.notes.end(), result.notes.begin(), result.notes.end());
    if (result.kind == SourceResult::Kind::kFailed) {
      // A stop that brought no draws is the user's choice and is not listed as a failure.
      if (!(result.stopped && result.draws.empty())) {
        outcome.failures.push_back(name + ": " + result.failure);
      }
    } else {
      answered = true;
      if (!result.shortfall.empty()) outcome.failures.push_back(name + ": " + result.shortfall);
    }
    // Checked after the draws are merged, so what a source delivered before the stop is kept.
    if (result.stopped) {
      stopped = true;
      break;
    }
    // Done when a source has answered and nothing any source knows of is missing.
    if (answered && run.stored_count() >= newest_known) break;
  }
  // The sources share this file, so it goes only after the loop.
  RemoveFile(run.work_file);

  outcome.newest_known = newest_known;
  outcome.draws = std::move(run.fetched);
  if (!outcome.draws.empty()) {
    outcome.kind = FetchOutcome::Kind::kNewDraws;
    if (stopped) {
      outcome.notes.push_back(
          Format("中止したため、第%d回までを追加します", outcome.draws.back().number));
    }
  } else if (stopped) {
    outcome.kind = FetchOutcome::Kind::kStopped;
  } else if (answered && newest_known <= stored) {
    // Needs an answer and no newer draw known. With 100 stored and draw 103 known but not
    // delivered, kind keeps its default instead.
    outcome.kind = FetchOutcome::Kind::kUpToDate;
  }
  return outcome;
}

}  // namespace tallyroll
