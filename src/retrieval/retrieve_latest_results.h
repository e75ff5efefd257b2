// 最新データ取得 without a screen: what the draw sources found (retrieval/draw_sources.h) merged
// into loto6.arc and told as a FetchReport. The menu command (app/fetch_command) runs the
// sources under the progress window and shows the report; retrieval/fetch_conclusion merges.
#pragma once

#include <string>
#include <vector>

#include "store/loaded_archive.h"

namespace tallyroll {

// What a fetch ended with, for the command line.
struct FetchReport {
  enum class Result { kNotRun, kCurrent, kUpToDate, kUpdated, kFailed, kStopped };
  Result result = Result::kNotRun;
  std::string summary;  // what happened: the draws added, or why nothing was
  std::string origin;  // where the added draws came from: "取得元: official 第2131回〜第2140回"
  // The draws a source said exist but none brought: "第2138回から第2140回までを取得できません
  // でした". A fetch that leaves any is no success, though it keeps what it added.
  std::string missing;
  std::vector<std::string> notes;     // beside the added draws (missing payouts, a stop)
  std::vector<std::string> failures;  // "<source>: <reason>" for each source that failed
};

inline constexpr char kDataIsCurrentMessage[] = "データは最新です。処理を中止します。";
inline constexpr char kFetchFailedMessage[] = "最新データの取得に失敗しました";
inline constexpr char kNoNewDataMessage[] = "最新データはありませんでした";
inline constexpr char kFetchStoppedMessage[] = "最新データの取得を中止しました";
inline constexpr char kFetchCaption[] = "最新データ取得";

}  // namespace tallyroll
