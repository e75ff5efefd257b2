// The report lifecycle in the work folder: a finished report is reused only while it is the very
// file the run put in place, and a run that cannot write its report leaves nothing behind.
#include "session/work_report.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/fileio.h"
#include "support/history_fixtures.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

AnalysisParams PastParams() {
  AnalysisParams p;
  p.count = 6;
  p.range = 30;
  return p;
}

// Runs the past-winning analysis of `session` into its report in the work folder.
std::string MakeFinishedReport(AnalysisSession& session) {
  WorkReport report;
  EXPECT_EQ(report.Name(AnalysisKind::kPastWinning, session.params(), session.draw_count()),
            WorkReport::Claim::kCompute);
  EXPECT_TRUE(report.Open());
  EXPECT_EQ(session.Run(AnalysisKind::kPastWinning, report), RunStatus::kCompleted);
  EXPECT_TRUE(report.Finish(true));
  return report.path();
}

TEST(WorkReport, ReusesOnlyTheFileTheRunPutInPlace) {
  const std::string stamp_name = "Data/rowvalue.bin";
  struct Case {
    const char* name;
    std::function<void(const std::string& report, const std::string& stamp)> tamper;
    WorkReport::Claim expected;
  };
  const Case cases[] = {
      {"untouched", [](const std::string&, const std::string&) {}, WorkReport::Claim::kReuse},
      {"truncated after the header",
       [](const std::string& r, const std::string&) {
         const std::string bytes = *ReadFileBytes(r);
         WriteFileAtomically(r, bytes.substr(0, bytes.size() / 2));
       },
       WorkReport::Claim::kCompute},
      {"forged rows of the same size",
       [](const std::string& r, const std::string&) {
         std::string bytes = *ReadFileBytes(r);
         bytes[bytes.size() - 3] = bytes[bytes.size() - 3] == '1' ? '2' : '1';
         WriteFileAtomically(r, bytes);
       },
       WorkReport::Claim::kCompute},
      {"stamp of the draw count alone",
       [](const std::string&, const std::string& s) {
         WriteFileAtomically(s, ReadFileBytes(s)->substr(0, 4));
       },
       WorkReport::Claim::kCompute},
  };
  const DrawTable table = GeneratedHistory(80, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempHome home;
    AnalysisSession session(table, PastParams());
    const std::string path = MakeFinishedReport(session);
    const std::string finished = *ReadFileBytes(path);
    c.tamper(path, home.File(stamp_name));
    AnalysisSession again(table, PastParams());
    WorkReport second;
    EXPECT_EQ(second.Name(AnalysisKind::kPastWinning, again.params(), again.draw_count()),
              c.expected);
    if (c.expected == WorkReport::Claim::kCompute) {
      EXPECT_FALSE(NameTaken(path)) << "what stood at the name is gone";
      // Computed again, the report is the finished one once more and reused after that.
      EXPECT_EQ(MakeFinishedReport(again), path);
      EXPECT_EQ(*ReadFileBytes(path), finished);
      WorkReport third;
      EXPECT_EQ(third.Name(AnalysisKind::kPastWinning, again.params(), again.draw_count()),
                WorkReport::Claim::kReuse);
    }
  }
}

// Reports of other runs keep their records when another report is recorded, and a report of
// another history is never recorded.
TEST(WorkReport, EachReportKeepsItsOwnRecord) {
  TempHome home;
  const DrawTable table = GeneratedHistory(80, 5);
  AnalysisSession first(table, PastParams());
  MakeFinishedReport(first);
  AnalysisParams other = PastParams();
  other.count = 7;
  AnalysisSession second(table, other);
  MakeFinishedReport(second);
  for (const AnalysisParams& p : {PastParams(), other}) {
    WorkReport report;
    EXPECT_EQ(report.Name(AnalysisKind::kPastWinning, p, table.draw_count()),
              WorkReport::Claim::kReuse);
  }
  EXPECT_FALSE(RecordFinishedReport(home.File("Data/30_0_0_6.csv"), table.draw_count() + 1));
}

TEST(WorkReport, AStoppedRunLeavesNothingAndAnUnknownIdIsSaid) {
  TempHome home;
  const DrawTable table = GeneratedHistory(80, 5);
  AnalysisSession session(table, PastParams());
  WorkReport report;
  ASSERT_EQ(report.Name(AnalysisKind::kPastWinning, session.params(), session.draw_count()),
            WorkReport::Claim::kCompute);
  ASSERT_TRUE(report.Open());
  report.Write("Mode\n");
  EXPECT_TRUE(report.Finish(false));
  EXPECT_FALSE(NameTaken(report.path()));

  ReportKey key;
  key.draw_count = table.draw_count();
  EXPECT_EQ(report.Name(999, key, "Mode\n"), WorkReport::Claim::kNoName);
  EXPECT_EQ(report.message(), "IDがありません");
  EXPECT_EQ(report.path(), "");
}

}  // namespace
}  // namespace tallyroll
