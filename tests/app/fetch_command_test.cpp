/*
 * Runs the fetch command end to end against a local HTTP server and a real archive file in a
 * temporary home, then checks what was requested, shown and stored. The fixture writes a 413-draw
 * archive, points the settings at the server and fixes the clock; each test publishes pages or
 * sets server faults, calls Run and compares the end code, the messages and the archive bytes. Run
 * hands the command the archive loaded in SetUp, so a test that changes the date or the table must
 * do it before that call. The clock and the write-failure switch lie outside the fixture and are
 * reset after each test.
 */
#include "retrieval/fetch_command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/clock.h"
#include "platform/fileio.h"
#include "platform/profile.h"
#include "retrieval/results_pages.h"
#include "store/archive_reader.h"
#include "store/archive_writer.h"
#include "store/draw_rows.h"
#include "support/http_server.h"
#include "support/recording_prompter.h"
#include "support/results_page_fixture.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

using Mode = TestHttpServer::Mode;

// The hour is fixed at 10:00, which matters where the time elapsed since a draw is compared and
// not just the calendar day.
CivilTime At(int year, int month, int day) {
  CivilTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = 10;
  return t;
}

std::string Page(const MonthlyPage& page) {
  return MonthlyPagePath(page);
}

// A home with draws 1..413 (the last on 19 November 2009) and a result server it is pointed
// at. The clock stands at 20 December 2009 unless a test moves it.
class RetrievalTest : public ::testing::Test {
 protected:
  // The order matters: the served folder must exist before the server starts on it, the settings
  // need the server's host, and the archive must be on disk before it is read back.
  void SetUp() override {
    std::filesystem::create_directories(home_.File("www/miniloto"));
    server_ = std::make_unique<TestHttpServer>(home_.File("www"));
    ASSERT_TRUE(
        WriteProfileText(home_.File("Tallyroll.ini"), "retrieval", "host", server_->host()));
    // With "pages" as the one source, the expected messages carry a single "pages" part and no
    // result of another source.
    ASSERT_TRUE(WriteProfileText(home_.File("Tallyroll.ini"), "retrieval", "sources", "pages"));

    LoadedArchive stored = BuildArchive(WeeklyDraws(413, 2009, 11, 19));
    // Values unlike the defaults, so that a merge which dropped the reserved parts would show when
    // the archive is read again.
    stored.reserved_block = "kept block";
    stored.reserved_words = {11, 22, 33};
    ASSERT_EQ(WriteArchiveFile(home_.File("loto6.arc"), stored), "");
    archive_bytes_ = ReadFileBytes(home_.File("loto6.arc")).value();
    // Loaded from the file instead of taken from the built value, so the command works on what the
    // reader returns for these bytes.
    ArchiveReadResult loaded = ReadArchiveFile(home_.File("loto6.arc"));
    ASSERT_TRUE(loaded.ok()) << loaded.message;
    archive_ = std::move(loaded.archive);
    SetNow(At(2009, 12, 20));
  }
  // Both settings outlast the fixture object; left in place, a fixed clock or a pending write
  // failure would reach the next test.
  void TearDown() override {
    FixClock(std::nullopt);
    SetWriteFailureAfter(-1);
  }

  // Moves the clock and the dialog's start time together, since Run passes the start time
  // separately and the two would otherwise disagree.
  void SetNow(const CivilTime& now) {
    FixClock(now);
    start_time_ = OleDateTime::FromCivil(now);
  }
  // The path starts with a slash and is appended to the served folder. Publishing the same path
  // again replaces the page, which some tests use to override the shared setup.
  void Publish(const std::string& path, const std::vector<DrawRecord>& draws) {
    ASSERT_TRUE(WriteFileAtomically(home_.File("www") + path, ResultsPageBytes(draws)));
  }
  // Draw 414 on the November page, 414 and 415 on the newest page.
  void PublishNovemberAndNewest() {
    Publish("/miniloto/lt6-h2111.html", {SampleDraw(414, 2009, 11, 26, true)});
    Publish(kNewestPagePath, {SampleDraw(415, 2009, 12, 3), SampleDraw(414, 2009, 11, 26, true)});
  }

  // Runs the menu command; the end code the main dialog got, 0 for none.
  int Run() {
    // The context is built afresh for each run, while the archive, the events and the prompter's
    // messages carry over between runs of one test.
    RetrievalContext context;
    context.archive = &archive_;
    context.dialog_start_time = start_time_;
    // Short limits keep the stalling-server cases quick: a page that never finishes is given up
    // after 1.5 seconds in total.
    context.download.connect_timeout_ms = 1000;
    context.download.total_timeout_ms = 1500;
    // Cursor changes and messages go into one list, so a test can check that the wait cursor has
    // ended before the message appears.
    context.wait_cursor = [this](bool busy) { events_.push_back(busy ? "wait" : "end wait"); };
    prompter_.on_message = [this](std::string_view text) { events_.emplace_back(text); };
    int end_code = 0;
    context.prompter = &prompter_;
    context.end_dialog = [&](int code) { end_code = code; };
    context.report = &report_;
    FetchLatestResultsCommand(context);
    return end_code;
  }

  // An unreadable or missing archive compares as an empty string and so counts as changed.
  bool ArchiveUntouched() const {
    return ReadFileBytes(home_.File("loto6.arc")).value_or("") == archive_bytes_;
  }
  bool WorkingFilesGone() const {
    return !FileExists(home_.File("miztmp.xml")) && !FileExists(home_.File("mizuho.xml")) &&
           !FileExists(home_.File("download.txt"));
  }
  // Built with the same page list function the command's code offers, so the first test also pins
  // its length and both ends with literal values.
  std::vector<std::string> MonthlyPaths(const CivilTime& now) const {
    std::vector<std::string> paths;
    for (const MonthlyPage& page : MonthlyPagesBefore(now)) paths.push_back(Page(page));
    return paths;
  }

  // Declared before the server and therefore destroyed after it, so the served folder outlives the
  // server.
  TempHome home_;
  std::unique_ptr<TestHttpServer> server_;
  LoadedArchive archive_;
  std::string archive_bytes_;
  OleDateTime start_time_;
  RecordingPrompter prompter_;
  std::vector<std::string> events_;
  FetchReport report_;
};

TEST_F(RetrievalTest, NewDrawsAreMergedAndTheDialogRestarts) {
  PublishNovemberAndNewest();

  EXPECT_EQ(Run(), kEndRestart);

  std::vector<std::string> expected = MonthlyPaths(At(2009, 12, 20));
  // Three months of 2008 and eleven of 2009 make 14. The page names carry the year less 1988 and
  // then the month: October 2008 gives 2010 and November 2009 gives 2111.
  ASSERT_EQ(expected.size(), 14u);  // October 2008 .. November 2009
  EXPECT_EQ(expected.front(), "/miniloto/lt6-h2010.html");
  EXPECT_EQ(expected.back(), "/miniloto/lt6-h2111.html");
  expected.push_back(kNewestPagePath);
  // The monthly pages are requested oldest first and the newest page last, each of them once.
  EXPECT_EQ(server_->requested_paths(), expected);
  // One message says what was added and from where.
  EXPECT_EQ(events_, (std::vector<std::string>{
                         "wait", "end wait",
                         "第414回から第415回までの 2 回分を追加しました\n取得元: pages "
                         "第414回〜第415回"}));
  EXPECT_TRUE(WorkingFilesGone());

  // What the restarted dialog loads: the old rows and reserved values, then 414 and 415.
  const ArchiveReadResult reread = ReadArchiveFile(home_.File("loto6.arc"));
  ASSERT_TRUE(reread.ok()) << reread.message;
  const DrawTable& table = reread.archive.table;
  // Draw 414 is on both pages but must be stored once: 413 + 2 = 415. The check is fatal because
  // the lines below read rows 414 and 415.
  ASSERT_EQ(table.draw_count(), 415);
  EXPECT_EQ(RecordFromRow(table, 413), RecordFromRow(archive_.table, 413));
  EXPECT_EQ(RecordFromRow(table, 414), SampleDraw(414, 2009, 11, 26, true));
  EXPECT_EQ(RecordFromRow(table, 415), SampleDraw(415, 2009, 12, 3));
  EXPECT_EQ(reread.archive.reserved_block, "kept block");
  EXPECT_EQ(reread.archive.reserved_words, (std::array<std::int32_t, 3>{11, 22, 33}));
}

TEST_F(RetrievalTest, FetchesOnlyTheNewestPageInOrBeforeOctober2008) {
  Publish(kNewestPagePath, {});
  for (const CivilTime& now : {At(2008, 10, 20), At(2007, 3, 1)}) {
    SetNow(now);
    // The stored draws end in November 2009, later than both clock settings. Dating the latest
    // draw 30 days back gets the run past the seven-day check, so that it does fetch.
    archive_.table.SetLatestDrawDate(OleDateTime(start_time_.days() - 30));
    // The server's list of requests grows over both rounds, so each round is measured from its own
    // starting count.
    const std::size_t before = server_->requested_paths().size();
    EXPECT_EQ(Run(), 0);
    const auto paths = server_->requested_paths();
    ASSERT_EQ(paths.size(), before + 1);
    EXPECT_EQ(paths.back(), kNewestPagePath);
  }
  EXPECT_EQ(prompter_.messages, (std::vector<std::string>{kNoNewDataMessage, kNoNewDataMessage}));
}

TEST_F(RetrievalTest, LessThanSevenDaysSinceTheNewestDrawFetchesNothing) {
  PublishNovemberAndNewest();
  SetNow(At(2009, 11, 26));  // 19 November 19:00 + 6 days 15 hours
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(prompter_.messages, std::vector<std::string>{kDataIsCurrentMessage});
  EXPECT_TRUE(server_->requested_paths().empty());
  EXPECT_TRUE(ArchiveUntouched());
}

// Each fault is set on the newest page in turn. A failed download is reported as such, while a
// page that arrives but is not XML counts as one without new draws.
TEST_F(RetrievalTest, NewestPageFaultsLeaveTheArchiveUntouched) {
  struct Case {
    const char* what;
    Mode mode;
    std::vector<std::string> events;
  };
  // One message: that the fetch failed, with the reason of the one source, and nothing else.
  const std::vector<std::string> failed = {"wait", "end wait",
                                           std::string(kFetchFailedMessage) +
                                               "\npages: " + server_->Url(kNewestPagePath) +
                                               " を取得できませんでした"};
  const Case cases[] = {
      {"404", Mode::kNotFound, failed},
      {"stall", Mode::kStall, failed},
      {"close early", Mode::kCloseEarly, failed},
      {"not XML", Mode::kNotXml, {"wait", "end wait", kNoNewDataMessage}},
  };
  // The page holds a draw that could be merged, so only the fault can explain an unchanged
  // archive.
  Publish(kNewestPagePath, {SampleDraw(414, 2009, 11, 26)});  // what a sound server would send
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events_.clear();
    server_->SetMode(kNewestPagePath, c.mode);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(), 0);
    // Far above the 1.5 second download limit, yet low enough to catch a run that hangs on the
    // stalled page.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(events_.size(), c.events.size());
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      // Only the beginning is compared, since the failure message may go on with a detail after
      // the expected text.
      EXPECT_EQ(events_[i].substr(0, c.events[i].size()), c.events[i]);
    }
    // Ties the two outcomes apart: the "no new data" text must be absent from a failed fetch and
    // present in the not-XML case.
    EXPECT_EQ(events_.back().find(kNoNewDataMessage) == std::string::npos,
              c.events.back() != kNoNewDataMessage);
    EXPECT_TRUE(ArchiveUntouched());
    EXPECT_TRUE(WorkingFilesGone());
  }
}

TEST_F(RetrievalTest, FaultyMonthlyPagesAreSkipped) {
  // Every monthly page misbehaves in its own way; the newest page alone carries the draws.
  server_->SetMode("/miniloto/lt6-h2010.html", Mode::kStall);
  server_->SetMode("/miniloto/lt6-h2011.html", Mode::kCloseEarly);
  server_->SetMode("/miniloto/lt6-h2012.html", Mode::kNotXml);
  server_->SetMode("/miniloto/lt6-h2101.html", Mode::kServerError);
  // Both new draws are on this page, so no monthly page is needed to close the sequence after draw
  // 413.
  Publish(kNewestPagePath, {SampleDraw(414, 2009, 11, 26), SampleDraw(415, 2009, 12, 3)});
  EXPECT_EQ(Run(), kEndRestart);
  EXPECT_EQ(prompter_.messages,
            std::vector<std::string>{"第414回から第415回までの 2 回分を追加"
                                     "しました\n取得元: pages 第414回〜第415回"});
  const ArchiveReadResult reread = ReadArchiveFile(home_.File("loto6.arc"));
  ASSERT_TRUE(reread.ok());
  EXPECT_EQ(reread.archive.table.draw_count(), 415);
}

TEST_F(RetrievalTest, AMissingDrawStopsTheMergeBeforeIt) {
  // The November page holds 414; the newest page shows only 416, so 415 is on no page.
  Publish("/miniloto/lt6-h2111.html", {SampleDraw(414, 2009, 11, 26)});
  Publish(kNewestPagePath, {SampleDraw(416, 2009, 12, 10)});
  SetNow(At(2009, 12, 24));

  EXPECT_EQ(Run(), kEndRestart);
  // The draw past the gap is known, so the message names it as missing.
  EXPECT_EQ(prompter_.messages,
            std::vector<std::string>{"第414回の 1 回分を追加しました\n取得元: pages 第414回\n"
                                     "第415回から第416回までを取得できませんでした\n"
                                     "pages: 第415回のデータが見つかりませんでした"});
  // A partial merge still counts as an update; the range that could not be added is reported
  // beside it.
  EXPECT_EQ(report_.result, FetchReport::Result::kUpdated);
  EXPECT_EQ(report_.missing, "第415回から第416回までを取得できませんでした");
  const ArchiveReadResult reread = ReadArchiveFile(home_.File("loto6.arc"));
  ASSERT_TRUE(reread.ok());
  // Draw 416 was downloaded but is not stored, because the table has to stay gapless: after 414
  // only 415 could follow.
  ASSERT_EQ(reread.archive.table.draw_count(), 414);
  EXPECT_EQ(RecordFromRow(reread.archive.table, 414), SampleDraw(414, 2009, 11, 26));
}

TEST_F(RetrievalTest, AFailedMonthlyPageMissingTheNextDrawMergesNothing) {
  PublishNovemberAndNewest();
  server_->SetMode("/miniloto/lt6-h2111.html", Mode::kNotFound);
  // Replaces the newest page published above, so draw 414 is now only on the failing November
  // page. Draw 415 cannot follow 413 directly, and nothing is merged.
  Publish(kNewestPagePath, {SampleDraw(415, 2009, 12, 3)});

  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(prompter_.messages,
            (std::vector<std::string>{std::string(kFetchFailedMessage) +
                                      "\npages: 第414回のデータが見つかりませんでした"}));
  EXPECT_TRUE(ArchiveUntouched());
  EXPECT_TRUE(WorkingFilesGone());
}

TEST_F(RetrievalTest, AnInterruptedRewriteKeepsTheOldArchive) {
  PublishNovemberAndNewest();
  const long long size = static_cast<long long>(archive_bytes_.size());
  // The failure points run from before the first byte to just past the old archive's length, so
  // the rewrite is cut at its start, inside and near its end.
  for (long long after : {0LL, 1LL, 4096LL, size, size + 15}) {
    SCOPED_TRACE(after);
    prompter_.messages.clear();
    SetWriteFailureAfter(after);
    EXPECT_EQ(Run(), 0);
    // Switched off before the checks, and before the next round sets its own failure point.
    SetWriteFailureAfter(-1);
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_NE(prompter_.messages[0], kNoNewDataMessage);  // the failure is reported as such
    EXPECT_TRUE(ArchiveUntouched());
    EXPECT_TRUE(ReadArchiveFile(home_.File("loto6.arc")).ok());
    EXPECT_TRUE(WorkingFilesGone());
  }
}

// Links left at the working files' names (dangling, or to a file elsewhere) are never written
// through: the retrieval works as usual and nothing outside the home appears or changes.
TEST_F(RetrievalTest, WorkingFilesAreNeverWrittenThroughLinks) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows that a user does not have";
#else
  PublishNovemberAndNewest();
  // A writable array, because mkdtemp replaces the X characters in place with the name it created.
  char pattern[] = "/tmp/tallyroll-outside-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string outside = pattern;
  ASSERT_TRUE(WriteFileAtomically(outside + "/existing", "keep"));
  // The targets a and b do not exist, so a write through either link would create a file that the
  // directory listing below reveals.
  std::filesystem::create_symlink(outside + "/a", home_.File("miztmp.xml"));
  std::filesystem::create_symlink(outside + "/b", home_.File("mizuho.xml"));
  std::filesystem::create_symlink(outside + "/existing", home_.File("download.txt"));

  EXPECT_EQ(Run(), kEndRestart);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_EQ(prompter_.messages[0].rfind("第414回から第415回までの 2 回分を追加しました", 0), 0u);
  EXPECT_EQ(ReadArchiveFile(home_.File("loto6.arc")).archive.table.draw_count(), 415);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(outside)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"existing"});
  EXPECT_EQ(ReadFileBytes(outside + "/existing").value_or(""), "keep");
  // Checks for the link itself, since a dangling link can look like a missing file to a check that
  // follows it.
  for (const char* name : {"miztmp.xml", "mizuho.xml", "download.txt"}) {
    EXPECT_FALSE(std::filesystem::is_symlink(home_.File(name))) << name;
  }
  std::filesystem::remove_all(outside);
#endif
}

}  // namespace
}  // namespace tallyroll
