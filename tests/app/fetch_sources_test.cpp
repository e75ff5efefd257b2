// 最新データ取得 against a real HTTP server on 127.0.0.1 serving the sources in their real
// formats: the bank's list and per-draw files, whole-history CSV files, the result pages.
#include "retrieval/draw_sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "importer/history_import.h"
#include "platform/clock.h"
#include "platform/fileio.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "retrieval/fetch_command.h"
#include "retrieval/results_pages.h"
#include "store/archive_reader.h"
#include "store/archive_writer.h"
#include "store/draw_rows.h"
#include "store/history_csv.h"
#include "support/history_fixtures.h"
#include "support/http_server.h"
#include "support/official_files.h"
#include "support/recording_prompter.h"
#include "support/results_page_fixture.h"
#include "support/temp_home.h"
#include "support/tls_http_server.h"

namespace tallyroll {
namespace {

using Mode = TestHttpServer::Mode;

// Both ends are included, so the record of draw n stands at index n - first. Tests that start at 1
// lean on this: index 2030 there is draw 2031.
std::vector<DrawRecord> ShippedDraws(int first, int last) {
  std::vector<DrawRecord> draws;
  for (int n = first; n <= last; ++n) draws.push_back(RecordFromRow(ShippedHistory(), n));
  return draws;
}

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// A home holding the shipped draws 1..2029 and a server for every source; the clock stands
// in October 2025, after draw 2037 (25 September).
class DrawSourcesTest : public ::testing::Test {
 protected:
  // The order matters: the server's address goes into the settings, so the server comes first, and
  // the archive must be on disk before Reload() reads it back. Tests change settings or publish
  // files after this and then run the fetch.
  void SetUp() override {
    for (const char* folder : {"www/csv", "www/thekyo", "www/kuji", "www/miniloto"}) {
      std::filesystem::create_directories(home_.File(folder));
    }
    server_ = std::make_unique<TestHttpServer>(home_.File("www"));
    Set("official", server_->Url("/csv/"));
    // Two addresses in one value, separated by blanks. They are asked in this order, so a test
    // that wants the second one used makes the first fail or end early.
    Set("csv", server_->Url("/thekyo/loto6.csv") + "  " + server_->Url("/kuji/loto6-all.csv"));
    Set("host", server_->host());
    // Ending at 2029 makes 2030 to 2037 the new draws, eight of them, which is where the counts in
    // the expected messages come from.
    ASSERT_EQ(WriteArchiveFile(home_.File("loto6.arc"), BuildArchive(ShippedDraws(1, 2029))), "");
    Reload();
    FixClock(CivilTime{2025, 10, 10, 10, 0, 0});
  }
  // The fixed time is not held by the fixture object, so it has to be lifted here or it would
  // carry over into the next test.
  void TearDown() override { FixClock(std::nullopt); }

  // A failed ASSERT in a helper like this leaves only the helper. The test is marked as failed but
  // goes on with the old setting.
  void Set(const char* key, const std::string& value) {
    ASSERT_TRUE(WriteProfileText(home_.File("Tallyroll.ini"), "retrieval", key, value));
  }
  // The loaded archive and the file's bytes are renewed together, so ArchiveUntouched() compares
  // with the same state that Run() hands to the command. After a run that stored draws, call this
  // before a run that should start from them.
  void Reload() {
    ArchiveReadResult loaded = ReadArchiveFile(home_.File("loto6.arc"));
    ASSERT_TRUE(loaded.ok()) << loaded.message;
    archive_ = std::move(loaded.archive);
    archive_bytes_ = ReadFileBytes(home_.File("loto6.arc")).value();
  }
  // The path begins with a slash and is the same one the server is asked for, so it can be reused
  // in SetMode() and in the list of expected requests.
  void Publish(const std::string& path, const std::string& bytes) {
    ASSERT_TRUE(WriteFileAtomically(home_.File("www") + path, bytes));
  }
  // The list up to `newest` and the per-draw files 2030..newest.
  void PublishOfficial(int newest) {
    // The list reaches back to 2000 and so overlaps the stored draws 2000 to 2029. Those have no
    // per-draw file here, and a request for one would show up in the request log.
    Publish("/csv/loto6.csv", OfficialListFile(ShippedDraws(2000, newest)));
    for (const DrawRecord& d : ShippedDraws(2030, newest)) {
      Publish("/csv/" + OfficialDrawFileName(d.number), OfficialDrawFile(d));
    }
  }
  // The expected request log of a fetch from the official source: the list, then the draws in
  // rising order. A refused request is logged too, so `last` is the draw that failed when there is
  // one.
  std::vector<std::string> OfficialPaths(int first, int last) const {
    std::vector<std::string> paths = {"/csv/loto6.csv"};
    for (int n = first; n <= last; ++n) paths.push_back("/csv/" + OfficialDrawFileName(n));
    return paths;
  }

  // The menu command; the end code the dialog got, 0 for none.
  int Run() {
    RetrievalContext context;
    context.archive = &archive_;
    // Taken from the fixed clock, so a test that wants another day calls FixClock() before Run().
    context.dialog_start_time = OleDateTime::FromCivil(LocalNow());
    context.download.connect_timeout_ms = 1000;
    // Caps one transfer, not the whole fetch. A test that needs longer transfers cannot use Run()
    // and calls RunDrawSources() with its own request.
    context.download.total_timeout_ms = 1500;
    context.prompter = &prompter_;
    context.report = &report_;
    int end_code = 0;
    // The callback writes to a local by reference, which holds because the command is done with it
    // when Run() returns. If the command does not end the dialog, the code stays 0.
    context.end_dialog = [&](int code) { end_code = code; };
    FetchLatestResultsCommand(context);
    return end_code;
  }
  bool ArchiveUntouched() const {
    // A file that cannot be read compares as empty and therefore counts as changed.
    return ReadFileBytes(home_.File("loto6.arc")).value_or("") == archive_bytes_;
  }
  int StoredDraws() const {
    const ArchiveReadResult reread = ReadArchiveFile(home_.File("loto6.arc"));
    // Counts what is on disk, not what archive_ holds in memory. An archive that no longer loads
    // gives -1, which matches no expected count.
    return reread.ok() ? reread.archive.table.draw_count() : -1;
  }
  std::string Shown() const {
    std::string all;
    for (const std::string& m : prompter_.messages) all += m + "\n";
    return all;
  }

  TempHome home_;
  // A pointer because the server can start only in SetUp(), once the folder it serves exists.
  std::unique_ptr<TestHttpServer> server_;
  LoadedArchive archive_;
  std::string archive_bytes_;
  RecordingPrompter prompter_;
  FetchReport report_;
};

// The progress window as the sources see it: every report is kept, and 中止 is pressed when a
// given line is shown.
class StoppingProgress : public TaskProgress {
 public:
  // The whole line must match. With an empty string the stop is pressed only if an empty line is
  // reported, so the tests use that for a window nobody touches.
  explicit StoppingProgress(std::string stop_at) : stop_at_(std::move(stop_at)) {}
  void Report(std::string_view text) override {
    reports.emplace_back(text);
    // The line is kept before the stop is set, so the line that triggers it is the last one
    // expected in `reports`. The flag is not cleared again; a second fetch needs a new object.
    if (text == stop_at_) stop_ = true;
  }
  bool StopRequested() const override { return stop_; }
  std::vector<std::string> reports;

 private:
  std::string stop_at_;
  bool stop_ = false;
};

TEST_F(DrawSourcesTest, OfficialFilesBringTheHistoryUpToDateAsAWholeImportWould) {
  PublishOfficial(2037);

  EXPECT_EQ(Run(), kEndRestart);
  // From 2030 to 2037 with both ends counted is 2037 - 2030 + 1 = 8 draws, and one source brought
  // them all, so one range stands behind its name.
  EXPECT_EQ(prompter_.messages, std::vector<std::string>{"第2030回から第2037回までの 8 回分を追加"
                                                         "しました\n取得元: official "
                                                         "第2030回〜第2037回"});
  EXPECT_EQ(report_.result, FetchReport::Result::kUpdated);
  EXPECT_EQ(report_.summary, "第2030回から第2037回までの 8 回分を追加しました");
  EXPECT_EQ(report_.missing, "");
  // One request at a time, the list first, nothing past its newest draw.
  EXPECT_EQ(server_->requested_paths(), OfficialPaths(2030, 2037));
  for (const auto& request : server_->requests()) {
    EXPECT_EQ(request.headers.at("user-agent"), UserAgent());
  }

  // Byte for byte the archive an import of the whole history 1..2037 writes.
  const std::string whole = home_.File("whole.csv");
  ASSERT_TRUE(WriteFileAtomically(whole, FormatHistoryCsv(ShippedDraws(1, 2037))));
  const ImportResult imported = ImportHistoryToNewArchive({whole}, home_.File("whole.arc"));
  ASSERT_TRUE(imported.ok) << imported.message;
  // Compared inside EXPECT_TRUE so that a mismatch does not print two binary archives into the
  // test log.
  EXPECT_TRUE(ReadFileBytes(home_.File("loto6.arc")) == ReadFileBytes(home_.File("whole.arc")));

  // Run again on the new history: the list says that nothing newer exists.
  Reload();
  // The prompter collects messages over all runs of a test, so the first run's message has to go
  // before the second is checked.
  prompter_.messages.clear();
  // Ten days later by the clock, with a list that still ends at 2037: the later date alone must
  // not turn the answer into a failure or a search.
  FixClock(CivilTime{2025, 10, 20, 10, 0, 0});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(prompter_.messages, std::vector<std::string>{kNoNewDataMessage});
  EXPECT_EQ(report_.result, FetchReport::Result::kUpToDate);
  EXPECT_TRUE(ArchiveUntouched());
}

TEST_F(DrawSourcesTest, AMissingPerDrawFileHandsTheRestToTheNextSource) {
  PublishOfficial(2037);
  // Only this one file is refused. The official source therefore keeps 2030 to 2032, three draws,
  // and the csv source has to supply the other five.
  server_->SetMode("/csv/" + OfficialDrawFileName(2033), Mode::kForbidden);
  // The first csv file ends a draw early too; the second holds them all.
  Publish("/thekyo/loto6.csv", ThirdPartyHistoryCsv(ShippedDraws(1, 2036)));
  Publish("/kuji/loto6-all.csv", ThirdPartyHistoryCsv(ShippedDraws(1, 2037)));

  EXPECT_EQ(Run(), kEndRestart);
  EXPECT_EQ(prompter_.messages, std::vector<std::string>{
                                    "第2030回から第2037回までの 8 回分を追加しました\n"
                                    "取得元: official 第2030回〜第2032回, csv 第2033回〜第2037回\n"
                                    "official: 第2033回のデータを取得できませんでした (HTTP 403)"});
  // A source that failed on the way is named in the message, but nothing counts as missing once
  // another source has filled the gap.
  EXPECT_EQ(report_.missing, "");
  EXPECT_EQ(StoredDraws(), 2037);
  const ArchiveReadResult reread = ReadArchiveFile(home_.File("loto6.arc"));
  ASSERT_TRUE(reread.ok());
  // Whole records are compared, not just the numbers, so the draws on both sides of the change of
  // source must carry the same date, payouts and carry-over as the shipped history.
  for (int n = 2030; n <= 2037; ++n) {
    EXPECT_EQ(RecordFromRow(reread.archive.table, n), RecordFromRow(ShippedHistory(), n)) << n;
  }
  // Never past the gap in the official files; each csv file is asked once, the pages never.
  std::vector<std::string> asked = OfficialPaths(2030, 2033);
  asked.push_back("/thekyo/loto6.csv");
  asked.push_back("/kuji/loto6-all.csv");
  EXPECT_EQ(server_->requested_paths(), asked);
}

TEST_F(DrawSourcesTest, DrawsNoSourceBringsAreNamedAsMissingAndWhatCameIsKept) {
  // Leaves the result pages out, so that what these two sources lack stays missing.
  Set("sources", "official csv");
  PublishOfficial(2037);
  server_->SetMode("/csv/" + OfficialDrawFileName(2033), Mode::kForbidden);
  // The csv file holds one more of them, and contradicts none of those brought.
  Publish("/thekyo/loto6.csv", ThirdPartyHistoryCsv(ShippedDraws(1, 2033)));
  server_->SetMode("/kuji/loto6-all.csv", Mode::kNotFound);

  // An incomplete fetch still restarts the dialog: four draws came, 2030 to 2033, and the four
  // from 2034 on are reported as missing.
  EXPECT_EQ(Run(), kEndRestart);
  EXPECT_EQ(StoredDraws(), 2033);
  EXPECT_EQ(report_.result, FetchReport::Result::kUpdated);
  EXPECT_EQ(report_.missing, "第2034回から第2037回までを取得できませんでした");
  ASSERT_EQ(prompter_.messages.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the message and leaves the list of failures after it open.
  EXPECT_EQ(prompter_.messages[0].rfind("第2030回から第2033回までの 4 回分を追加しました\n"
                                        "取得元: official 第2030回〜第2032回, csv 第2033回\n"
                                        "第2034回から第2037回までを取得できませんでした\n",
                                        0),
            0u)
      << prompter_.messages[0];
}

TEST_F(DrawSourcesTest, ACsvThatContradictsADrawAnEarlierSourceBroughtIsNotUsed) {
  Set("sources", "official csv");
  PublishOfficial(2037);
  server_->SetMode("/csv/" + OfficialDrawFileName(2033), Mode::kForbidden);
  std::vector<DrawRecord> draws = ShippedDraws(1, 2037);
  // The file starts at draw 1, so index 2030 is draw 2031. Swapping keeps the seven numbers
  // distinct: the row breaks no rule about duplicates and differs only from what the official
  // source brought.
  std::swap(draws[2030].main[0], draws[2030].bonus);  // draw 2031, which official brought
  Publish("/thekyo/loto6.csv", ThirdPartyHistoryCsv(draws));
  server_->SetMode("/kuji/loto6-all.csv", Mode::kNotFound);

  EXPECT_EQ(Run(), kEndRestart);
  // The three official draws, 2030 to 2032, stay. The csv file is turned down as a whole, so its
  // rows for 2033 to 2037 are lost too, although nothing is wrong with them.
  EXPECT_EQ(StoredDraws(), 2032);
  EXPECT_EQ(report_.missing, "第2033回から第2037回までを取得できませんでした");
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_TRUE(Contains(prompter_.messages[0], "csv: 第2031回の数字が保存済みのデータと異なります"))
      << prompter_.messages[0];
}

// Covers both ways a server can hang: no answer at all, and an answer that stops halfway. Each
// must be reported in its own words.
TEST_F(DrawSourcesTest, AStalledSourceFailsInSecondsAndTheNextSourceBringsTheDraws) {
  for (const Mode mode : {Mode::kSilent, Mode::kStall}) {
    SCOPED_TRACE(static_cast<int>(mode));
    ASSERT_TRUE(WriteFileAtomically(home_.File("loto6.arc"), archive_bytes_));
    Set("sources", "official csv");
    // Has to be written before ReadFetchSettings() below, which takes the settings from the file
    // into the request.
    Set("stall", "1");
    Publish("/thekyo/loto6.csv", ThirdPartyHistoryCsv(ShippedDraws(1, 2037)));
    server_->SetMode("/csv/loto6.csv", mode);
    FetchRequest request;
    request.stored = &archive_.table;
    request.now = LocalNow();
    request.settings = ReadFetchSettings();
    // Transfers and the whole fetch may take a minute: only the stall limit can end the
    // official source in time for the csv source.
    request.settings.deadline_seconds = 60;
    request.download.total_timeout_ms = 60000;
    StoppingProgress progress("");

    // Called directly because Run() would cut each transfer at 1.5 s, and then that limit, not the
    // stall limit, would end the official source.
    const FetchOutcome outcome = RunDrawSources(request, progress);

    EXPECT_EQ(outcome.kind, FetchOutcome::Kind::kNewDraws);
    EXPECT_EQ(outcome.shares, (std::vector<SourceShare>{{"csv", 2030, 2037}}));
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_TRUE(Contains(outcome.failures[0],
                         mode == Mode::kSilent ? "応答がありません" : "応答が途中で止まりました"))
        << outcome.failures[0];
    // The message must not blame the time limit, which would mean that something other than the
    // stall ended the transfer.
    EXPECT_FALSE(Contains(outcome.failures[0], "制限時間")) << outcome.failures[0];
  }
}

TEST_F(DrawSourcesTest, AListOldestFirstHasEveryListedDrawFetched) {
  Set("sources", "official");
  PublishOfficial(2037);
  std::vector<DrawRecord> newest_first = ShippedDraws(2000, 2037);
  std::reverse(newest_first.begin(), newest_first.end());
  // The list writer puts the last draw first: given them newest first, it writes oldest first.
  Publish("/csv/loto6.csv", OfficialListFile(newest_first));

  // A reader that took the first row for the newest draw would see 2000 here, below the stored
  // 2029, and report that there is nothing to fetch.
  EXPECT_EQ(Run(), kEndRestart);
  EXPECT_EQ(StoredDraws(), 2037);
  EXPECT_EQ(server_->requested_paths(), OfficialPaths(2030, 2037));
}

// In the official cases the damaged file is 2030, the first new draw, so there is no complete draw
// before it that could be kept. The archive stays as it was through all cases and needs no
// restoring between them.
TEST_F(DrawSourcesTest, FilesCutShortAreRefusedByNameAndNothingIsStored) {
  struct Case {
    const char* what;
    const char* sources;
    std::function<void()> publish;
    const char* reason;
  };
  const Case cases[] = {
      {"a per-draw file cut in its 5等 line", "official",
       [this] {
         PublishOfficial(2037);
         // The file is CP932 while the search text in this source is UTF-8, so it is converted,
         // cut and converted back.
         std::string file = Cp932ToUtf8(OfficialDrawFile(RecordFromRow(ShippedHistory(), 2030)));
         // Keeps the label, its comma and two more bytes. The line then ends inside or just after
         // the count and has no prize.
         file = file.substr(0, file.find("５等,") + std::string("５等,12").size());
         Publish("/csv/" + OfficialDrawFileName(2030), Utf8ToCp932(file));
       },
       "A1022030.CSV の 9 行目: 第2030回の5等の口数と賞金がそろっていません"},
      {"a per-draw file without its carry-over", "official",
       [this] {
         PublishOfficial(2037);
         std::string file = Cp932ToUtf8(OfficialDrawFile(RecordFromRow(ShippedHistory(), 2030)));
         file = file.substr(0, file.find("キャリーオーバー"));
         Publish("/csv/" + OfficialDrawFileName(2030), Utf8ToCp932(file));
       },
       "A1022030.CSV の 9 行目: 第2030回の キャリーオーバー の行がありません"},
      {"a whole-history CSV whose last row lost its prizes", "csv",
       [this] {
         std::string file = ThirdPartyHistoryCsv(ShippedDraws(1, 2030));
         // The file ends in a line break at size - 2. Starting the search one byte before that
         // skips it and finds the break in front of the last row; adding 2 gives the row's first
         // byte.
         const std::size_t last = file.rfind("\r\n", file.size() - 3) + 2;
         std::size_t cut = last;
         for (int comma = 0; comma < 9; ++comma) cut = file.find(',', cut) + 1;
         file.resize(cut - 1);  // up to the bonus
         Publish("/thekyo/loto6.csv", file);
         // The second address gets the same damaged file, otherwise it would supply the draw and
         // the run would succeed.
         Publish("/kuji/loto6-all.csv", file);
       },
       "loto6.csv の 2031 行目: 第2030回の1等口数がありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompter_.messages.clear();
    Set("sources", c.sources);
    c.publish();
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(ArchiveUntouched());
    EXPECT_EQ(report_.result, FetchReport::Result::kFailed);
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_TRUE(Contains(prompter_.messages[0], c.reason)) << prompter_.messages[0];
  }
}

TEST_F(DrawSourcesTest, AServerOfAPrivateAuthorityIsTrustedThroughTheCaFile) {
#ifdef _WIN32
  GTEST_SKIP() << "the HTTPS test server runs Python, a Linux program; wine's Schannel does not "
                  "check certificates as Windows does";
#else
  const std::string root = home_.File("tls");
  std::filesystem::create_directories(root);
  ASSERT_TRUE(
      WriteFileAtomically(root + "/loto6.csv", ThirdPartyHistoryCsv(ShippedDraws(1, 2037))));
  const TlsHttpServer tls(root);
  ASSERT_TRUE(tls.ok()) << tls.error();
  Set("sources", "csv");
  // Replaces both plain addresses, so the HTTPS server is the only source left.
  Set("csv", tls.Url("/loto6.csv"));

  // Unknown to the system's authorities: refused, and named as a certificate failure.
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(ArchiveUntouched());
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_TRUE(Contains(prompter_.messages[0], "(サーバーの証明書を確認できません: "))
      << prompter_.messages[0];

  prompter_.messages.clear();
  // The one thing changed between the two runs, so the success that follows is due to this file.
  // The refused run stored nothing, and the history in memory still fits the one on disk.
  Set("cafile", tls.ca_file());
  EXPECT_EQ(Run(), kEndRestart);
  EXPECT_EQ(StoredDraws(), 2037);
  EXPECT_EQ(report_.origin, "取得元: csv 第2030回〜第2037回");
#endif
}

TEST_F(DrawSourcesTest, ForbiddenOfficialFilesFallBackToAWholeHistoryCsvOfEitherLayout) {
  struct Case {
    const char* what;
    bool numbers_only;  // the second address, in the UTF-8 layout without payouts
  };
  for (const Case c : {Case{"third-party layout", false}, Case{"numbers only", true}}) {
    SCOPED_TRACE(c.what);
    // The first round leaves 2037 draws in the file, so the second has to start from the saved
    // bytes of the 2029.
    ASSERT_EQ(WriteFileAtomically(home_.File("loto6.arc"), archive_bytes_), true);
    prompter_.messages.clear();
    server_->SetDefaultMode(Mode::kServe);
    PublishOfficial(2037);
    server_->SetMode("/csv/loto6.csv", Mode::kForbidden);
    for (int n = 2030; n <= 2037; ++n) {
      server_->SetMode("/csv/" + OfficialDrawFileName(n), Mode::kForbidden);
    }
    if (c.numbers_only) {
      // The file published in the first round is still in the folder. Without this the first
      // address would answer again and the numbers-only layout would not be reached.
      server_->SetMode("/thekyo/loto6.csv", Mode::kNotFound);
      Publish("/kuji/loto6-all.csv", NumbersOnlyHistoryCsv(ShippedDraws(1, 2037)));
    } else {
      server_->SetMode("/thekyo/loto6.csv", Mode::kServe);
      Publish("/thekyo/loto6.csv", ThirdPartyHistoryCsv(ShippedDraws(1, 2037)));
    }

    EXPECT_EQ(Run(), kEndRestart);
    EXPECT_EQ(report_.result, FetchReport::Result::kUpdated);
    EXPECT_EQ(StoredDraws(), 2037);
    ASSERT_EQ(prompter_.messages.size(), 1u);
    const std::string& shown = prompter_.messages[0];
    EXPECT_TRUE(Contains(shown, "official: 一覧 loto6.csv を取得できませんでした (HTTP 403)"))
        << shown;
    // Checks both directions: the hint about missing columns must appear for the numbers-only file
    // and must be absent for the full one.
    EXPECT_EQ(Contains(shown, "loto6-all.csv には「賞金・口数・キャリーオーバー」の列がない"),
              c.numbers_only)
        << shown;
    const ArchiveReadResult reread = ReadArchiveFile(home_.File("loto6.arc"));
    ASSERT_TRUE(reread.ok());
    const DrawRecord last = RecordFromRow(reread.archive.table, 2037);
    // Only the numbers are compared, since a file without payouts cannot give back the whole
    // shipped record.
    EXPECT_TRUE(SameNumbers(last, RecordFromRow(ShippedHistory(), 2037)));
    // A carry-over of zero marks the file that had no such column; the third-party layout must
    // bring the real amount, which is not zero for this draw.
    EXPECT_EQ(last.carryover == 0.0, c.numbers_only);
  }
}

TEST_F(DrawSourcesTest, ACsvThatContradictsAStoredDrawMergesNothing) {
  Set("sources", "csv pages");
  std::vector<DrawRecord> draws = ShippedDraws(1, 2037);
  // Index 99 is draw 100, far below the new ones. A file is checked against the stored history as
  // well, and one conflict there bars its new draws.
  std::swap(draws[99].main[0], draws[99].bonus);  // draw 100 with its bonus among the numbers
  Publish("/thekyo/loto6.csv", ThirdPartyHistoryCsv(draws));
  server_->SetMode("/kuji/loto6-all.csv", Mode::kNotFound);
  server_->SetMode(kNewestPagePath, Mode::kNotFound);

  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(ArchiveUntouched());
  EXPECT_EQ(report_.result, FetchReport::Result::kFailed);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  const std::string& shown = prompter_.messages[0];
  EXPECT_EQ(shown.rfind(kFetchFailedMessage, 0), 0u) << shown;
  EXPECT_TRUE(Contains(shown, "csv: 第100回の数字が保存済みのデータと異なります")) << shown;
  EXPECT_TRUE(Contains(shown, "pages: ")) << shown;  // the next source was tried
  // Getting no usable draw because of a conflict is a failure and must not read as being up to
  // date.
  EXPECT_FALSE(Contains(shown, kNoNewDataMessage)) << shown;
}

TEST_F(DrawSourcesTest, DrawsThatBreakTheImportRulesAreRefusedBeforeAnythingIsWritten) {
  Set("sources", "csv");
  struct Case {
    const char* what;
    std::function<void(std::vector<DrawRecord>&)> spoil;
    const char* reason;
  };
  // The indices count from draw 1: 2032 is draw 2033, 2034 is 2035, 2036 is 2037 and 2031 is 2032.
  // All lie past the stored 2029, so the rules for new draws catch them, not the comparison with
  // the archive. 11 October is one day after the fixed clock.
  const Case cases[] = {
      {"a gap", [](auto& d) { d.erase(d.begin() + 2032); }, "第2033回のデータがありません"},
      {"a date going back", [](auto& d) { d[2034].date = d[2020].date; }, "第2035回の日付"},
      {"a day after the clock", [](auto& d) { d[2036].date = DrawDateOf(2025, 10, 11); },
       "はまだ来ていません"},
      {"a bonus among the numbers", [](auto& d) { d[2031].bonus = d[2031].main[0]; },
       "本数字と重複しています"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompter_.messages.clear();
    // A fresh copy for each case, so one case's damage does not reach the next.
    std::vector<DrawRecord> draws = ShippedDraws(1, 2037);
    c.spoil(draws);
    Publish("/thekyo/loto6.csv", ThirdPartyHistoryCsv(draws));
    Publish("/kuji/loto6-all.csv", ThirdPartyHistoryCsv(draws));
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(ArchiveUntouched());
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_TRUE(Contains(prompter_.messages[0], c.reason)) << prompter_.messages[0];
  }
}

TEST_F(DrawSourcesTest, TheDeadlineEndsAFetchFromAStallingServer) {
  Set("deadline", "2");
  server_->SetDefaultMode(Mode::kStall);
  // The steady clock runs on although the application's clock is fixed, so it can measure the real
  // duration.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run(), 0);
  // Run() limits each transfer to 1.5 s; the whole fetch must end near the 2 s deadline.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_TRUE(ArchiveUntouched());
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_TRUE(Contains(prompter_.messages[0], "制限時間")) << prompter_.messages[0];
}

TEST_F(DrawSourcesTest, PagesGiveUpOnAHostThatDoesNotAnswer) {
  Set("sources", "pages");
  server_->SetDefaultMode(Mode::kSilent);
  EXPECT_EQ(Run(), 0);
  // Three monthly pages without an answer, not the two hundred of the walk.
  EXPECT_EQ(server_->requested_paths().size(), 3u);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_TRUE(Contains(prompter_.messages[0], "3 回続けて応答しませんでした"))
      << prompter_.messages[0];
}

TEST_F(DrawSourcesTest, APageCellThatIsNoNumberRefusesItsDraw) {
  Set("sources", "pages");
  // The carry-over of 2031 is an internal entity, which the page reader does not expand.
  std::string page = ResultsPageBytes(ShippedDraws(2030, 2032));
  const std::size_t doctype = page.find("<!DOCTYPE");
  // A blank before it keeps the line from the clean-up, which drops DOCTYPE lines.
  page.replace(doctype, page.find('\n', doctype) - doctype,
               " <!DOCTYPE html [<!ENTITY co \"0\">]>");
  // The page is CP932, so the search text is converted to the same bytes.
  const std::string carry = Utf8ToCp932("キャリーオーバー</th>");
  std::size_t at = page.find(carry);
  // The search resumes one byte later to find the second heading. The page starts with 2030, so
  // this is draw 2031.
  at = page.find(carry, at + 1);  // the second draw
  ASSERT_NE(at, std::string::npos);
  // Goes from the heading to the next cell, past the end of its opening tag, and so to the first
  // byte of the cell's text. The text up to the next tag is replaced.
  at = page.find('>', page.find("<td", at)) + 1;
  page.replace(at, page.find('<', at) - at, "&co;");
  Publish(kNewestPagePath, page);

  EXPECT_EQ(Run(), kEndRestart);
  // Only 2030 is added. Draw 2032 on the same page is readable, but storing it without 2031 would
  // leave a gap.
  EXPECT_EQ(StoredDraws(), 2030);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_TRUE(
      Contains(prompter_.messages[0], "\npages: 第2031回のデータを読めません (キャリーオーバー"))
      << prompter_.messages[0];
}

TEST_F(DrawSourcesTest, ProgressNamesTheDrawAndStopKeepsTheCompleteOnes) {
  PublishOfficial(2037);
  FetchRequest request;
  request.stored = &archive_.table;
  request.now = LocalNow();
  request.settings = ReadFetchSettings();
  // Stops at the fourth of eight draws. The line is reported before the draw is complete, so 2033
  // is dropped and 2030 to 2032 remain, three draws.
  StoppingProgress progress("第2033回 / 第2037回");

  const FetchOutcome outcome = RunDrawSources(request, progress);

  EXPECT_EQ(progress.reports, (std::vector<std::string>{
                                  "一覧 loto6.csv", "第2030回 / 第2037回", "第2031回 / 第2037回",
                                  "第2032回 / 第2037回", "第2033回 / 第2037回"}));
  EXPECT_EQ(outcome.kind, FetchOutcome::Kind::kNewDraws);
  ASSERT_EQ(outcome.draws.size(), 3u);
  EXPECT_EQ(outcome.draws.back(), RecordFromRow(ShippedHistory(), 2032));
  EXPECT_EQ(outcome.notes, std::vector<std::string>{"中止したため、第2032回までを追加します"});
  // A stop by the user goes into the notes and is not counted as a failure of the source.
  EXPECT_TRUE(outcome.failures.empty());
  // 中止 before anything is complete leaves nothing to add and tries no further source.
  StoppingProgress at_once("一覧 loto6.csv");
  const std::size_t asked = server_->requests().size();
  EXPECT_EQ(RunDrawSources(request, at_once).kind, FetchOutcome::Kind::kStopped);
  // The stop may be noticed before or after the request for the list goes out, so one more request
  // is allowed, but no second.
  EXPECT_LE(server_->requests().size(), asked + 1);
}

TEST_F(DrawSourcesTest, AListFarAheadOfTheHistoryIsNotWalked) {
  Set("sources", "official");
  DrawRecord far = RecordFromRow(ShippedHistory(), 2030);
  // Only the number is changed, so the list itself stays readable. Fetching from 2030 to 99999
  // would mean 97970 requests.
  far.number = 99999;
  Publish("/csv/loto6.csv", OfficialListFile({far}));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(server_->requested_paths(), std::vector<std::string>{"/csv/loto6.csv"});
  ASSERT_EQ(prompter_.messages.size(), 1u);
  EXPECT_TRUE(Contains(prompter_.messages[0], "第99999回は保存済みの第2029回から離れすぎています"))
      << prompter_.messages[0];
}

TEST_F(DrawSourcesTest, UnknownSourcesFailEachWithItsName) {
  Set("sources", "ftp official");
  server_->SetMode("/csv/loto6.csv", Mode::kForbidden);
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(prompter_.messages.size(), 1u);
  // The whole text is compared, which also fixes the order: failures follow the order of the
  // setting. The unknown name does not keep the official source from being tried, and csv and
  // pages, which are not named, do not appear.
  EXPECT_EQ(prompter_.messages[0],
            std::string(kFetchFailedMessage) +
                "\nftp: 取得元の名前は official, csv, pages のどれかです"
                "\nofficial: 一覧 loto6.csv を取得できませんでした (HTTP 403)");
}

}  // namespace
}  // namespace tallyroll
