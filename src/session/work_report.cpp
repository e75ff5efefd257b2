/*
 * Takes a report through an ordered set of calls: Name fixes path_ and draw_count_, Open starts
 * the file at that path, and Finish closes it and records it under the draw count that Name
 * stored. Open belongs after kCompute; after kReuse the finished report already stands at path_. A
 * failing step leaves its text in message_, which the next Name or Open clears. The key and the
 * header are both derived from the run's kind and parameters.
 */
#include "session/work_report.h"

#include "platform/fileio.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

std::string CannotCreate(const std::string& path) {
  return Format("レポートファイルを作成できません。%s\n%s", WhyNoReport().c_str(), path.c_str());
}

}  // namespace

unsigned ReportIdOf(AnalysisKind kind) {
  switch (kind) {
    case AnalysisKind::kPastWinning:
      return kReportPastWinning;
    case AnalysisKind::kBestSelection:
      return kReportBestSelection;
    case AnalysisKind::kConsecutive:
      return kReportConsecutive;
    case AnalysisKind::kBestDeletion:
      // Leaves the switch for the return below, which also gives a value outside the enumerators a
      // defined result.
      break;
  }
  return kReportBestDeletion;
}

ReportKey ReportKeyOf(AnalysisKind kind, const AnalysisParams& p, int draw_count) {
  ReportKey key;
  key.count = p.count;
  key.range = p.range;
  key.base = p.base;
  key.order = p.order ? 1 : 0;
  const PositionSignature signature = SignatureOf(p.positions);
  key.signature_high = static_cast<std::int32_t>(signature.high);
  key.signature_low = static_cast<std::int32_t>(signature.low);
  // The run length counts for the consecutive analysis alone; for the other kinds a changed run
  // length gives the same key, so their finished report can still be found.
  key.extra = kind == AnalysisKind::kConsecutive ? p.run_length : 0;
  key.draw_count = draw_count;
  return key;
}

WorkReport::Claim WorkReport::Name(unsigned report_id, const ReportKey& key,
                                   const std::string& header) {
  message_.clear();
  draw_count_ = key.draw_count;
  const std::optional<std::string> path = ReportFilePath(report_id, key);
  // Assigned on failure too, so path() turns empty instead of still naming the report of an
  // earlier call.
  path_ = path.value_or(std::string());
  if (!path) {
    message_ = "IDがありません";
    return Claim::kNoName;
  }
  // Only this analysis's finished report for this history is reused; whatever else stands at
  // the name goes, so that the run computes the report again.
  switch (ClaimReportName(path_, CsvReport::Encode(header), draw_count_)) {
    case ReportSlot::kReuse:
      return Claim::kReuse;
    case ReportSlot::kBlocked:
      message_ = CannotCreate(path_);
      return Claim::kBlocked;
    case ReportSlot::kCompute:
      break;
  }
  return Claim::kCompute;
}

WorkReport::Claim WorkReport::Name(AnalysisKind kind, const AnalysisParams& params,
                                   int draw_count) {
  return Name(ReportIdOf(kind), ReportKeyOf(kind, params, draw_count),
              AnalysisReportHeader(kind, params));
}

bool WorkReport::Open() {
  message_.clear();
  if (file_.Open(path_)) return true;
  message_ = CannotCreate(path_);
  return false;
}

bool WorkReport::Finish(bool keep) {
  // With no file open the call succeeds whatever `keep` says, and neither the stamp nor message_
  // changes.
  if (!file_.is_open()) return true;
  // Only a completed run puts its report in place; a stopped one leaves nothing at the name.
  if (file_.Close(keep)) {
    // Recorded only after Close has succeeded, because the stamp describes the finished file.
    if (keep) RecordFinishedReport(path_, draw_count_);
    return true;
  }
  // An incomplete report must never be reused as if it were whole.
  RemoveFile(path_);
  message_ = Format("レポートファイルを書き込めませんでした。\n%s", path_.c_str());
  return false;
}

bool SaveReportCopy(const std::string& report, const std::string& destination,
                    std::string& message) {
  // With no report to copy, or with the report itself as destination, this counts as success and
  // leaves `message` as it was.
  if (report.empty() || !FileExists(report) || SameFile(report, destination)) return true;
  if (CopyFileBytes(report, destination)) return true;
  message = SaveFailureText(destination);
  return false;
}

std::string SaveFailureText(const std::string& destination) {
  return Format("ファイルを保存できませんでした。\n%s", destination.c_str()) +
         WriteRefusalNote(destination);
}

}  // namespace tallyroll
