// The report of an analysis in the work folder "Data", from its name to the stamp: named after
// the run's parameters and the history, reused when the finished report of the same run stands
// there, else written into a temporary file that is put in place only when the run completes
// and then recorded in the folder's stamp (its size and digest). The window's analyses and the
// command line both go through here.
#pragma once

#include <string>
#include <string_view>

#include "files/file_names.h"
#include "session/analysis_params.h"
#include "session/analysis_session.h"
#include "session/csv_report.h"

namespace tallyroll {

// The report identifier of an analysis, and the name key of its report for `params`.
unsigned ReportIdOf(AnalysisKind kind);
ReportKey ReportKeyOf(AnalysisKind kind, const AnalysisParams& params, int draw_count);

class WorkReport : public ReportSink {
 public:
  enum class Claim {
    kReuse,    // this run's finished report stands at the name
    kCompute,  // the name is free (whatever stood there that was not the report is gone)
    kNoName,   // unknown identifier (message() says so)
    kBlocked,  // something stands at the name that cannot be removed (message() says why)
  };

  // Names the report and decides what stands at the name; `header` is the report's first line
  // in UTF-8, as the run writes it.
  Claim Name(unsigned report_id, const ReportKey& key, const std::string& header);
  Claim Name(AnalysisKind kind, const AnalysisParams& params, int draw_count);
  // The report's path after Name (empty for kNoName).
  const std::string& path() const { return path_; }

  // Starts writing at the name. False (message() says why) when it cannot be created.
  bool Open();
  bool is_open() const { return file_.is_open(); }
  void Write(std::string_view text) override { file_.Write(text); }
  // Ends the report: with `keep` it is put in place and recorded in the stamp, else it is
  // thrown away. False when it was to be kept but could not be written whole: nothing is left
  // at the name, and message() says so.
  bool Finish(bool keep);

  // What to tell the user after kNoName, kBlocked or a false Open or Finish.
  const std::string& message() const { return message_; }

 private:
  CsvReport file_;
  std::string path_;
  int draw_count_ = 0;
  std::string message_;
};

// "ファイルを保存できませんでした。" and the chosen name, with the reason when what stands there is
// no file that may be replaced.
std::string SaveFailureText(const std::string& destination);

// Copies a finished report to the file the user chose, unless it is that very file. False
// (with `message` set) when the copy could not be written; the chosen file is then untouched.
bool SaveReportCopy(const std::string& report, const std::string& destination,
                    std::string& message);

}  // namespace tallyroll
