/*
 * Turns the outcome of a fetch into the report the user reads, and merges the new draws on the
 * way. Failures and notes are copied first, so every kind of outcome starts with them; only
 * kNewDraws goes on to the archive and the text helpers.
 */
#include "retrieval/fetch_conclusion.h"

#include "files/file_names.h"
#include "platform/text.h"
#include "retrieval/draw_sources.h"
#include "store/archive_merge.h"

namespace tallyroll {
namespace {

// Needs at least one draw, in ascending order, as the first and last stand for the whole range:
// 1501 to 1503 reads as 3 draws.
std::string AddedText(const std::vector<DrawRecord>& draws) {
  return draws.size() == 1 ? Format("第%d回の 1 回分を追加しました", draws.front().number)
                           : Format("第%d回から第%d回までの %zu 回分を追加しました",
                                    draws.front().number, draws.back().number, draws.size());
}

std::string SpanText(int first, int last) {
  return first == last ? Format("第%d回", first) : Format("第%d回〜第%d回", first, last);
}

// Comparing addresses finds the first share, which follows the label after a space; later ones get
// a comma: "取得元: official 第1501回〜第1502回, csv 第1503回".
std::string OriginText(const std::vector<SourceShare>& shares) {
  std::string text = "取得元:";
  for (const SourceShare& share : shares) {
    text += (&share == &shares.front() ? " " : ", ") + share.source + " " +
            SpanText(share.first, share.last);
  }
  return text;
}

std::string MissingText(int first, int last) {
  return first == last ? Format("第%d回を取得できませんでした", first)
                       : Format("第%d回から第%d回までを取得できませんでした", first, last);
}

}  // namespace

FetchReport ConcludeFetch(const LoadedArchive& archive, const FetchOutcome& outcome,
                          bool& rewritten) {
  FetchReport report;
  report.failures = outcome.failures;
  report.notes = outcome.notes;
  switch (outcome.kind) {
    case FetchOutcome::Kind::kFailed:
      report.result = FetchReport::Result::kFailed;
      report.summary = kFetchFailedMessage;
      break;
    case FetchOutcome::Kind::kStopped:
      report.result = FetchReport::Result::kStopped;
      report.summary = kFetchStoppedMessage;
      break;
    case FetchOutcome::Kind::kUpToDate:
      report.result = FetchReport::Result::kUpToDate;
      report.summary = kNoNewDataMessage;
      break;
    case FetchOutcome::Kind::kNewDraws: {
      const MergeResult merged =
          MergeDrawsIntoArchive(ProgramFilePath(kFileArchive), archive, outcome.draws);
      // A merge that wrote nothing counts as failed even when it reports ok. The notes go, because
      // they belong to draws that were not added; the source failures stay.
      if (!merged.ok || !merged.written) {
        report.result = FetchReport::Result::kFailed;
        report.summary = merged.message.empty() ? kFetchFailedMessage : merged.message;
        report.notes.clear();
        break;
      }
      // Set only after a written merge; other paths leave it alone, so the caller must start it at
      // false.
      rewritten = true;
      report.result = FetchReport::Result::kUpdated;
      report.summary = AddedText(outcome.draws);
      report.origin = OriginText(outcome.shares);
      // With 1503 the last draw brought and 1505 known, 1504 to 1505 are reported missing; when
      // both are equal the text stays empty.
      if (outcome.newest_known > outcome.draws.back().number) {
        report.missing = MissingText(outcome.draws.back().number + 1, outcome.newest_known);
      }
      break;
    }
  }
  return report;
}

}  // namespace tallyroll
