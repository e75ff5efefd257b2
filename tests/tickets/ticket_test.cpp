#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/text.h"
#include "scoring/lottery_grade.h"
#include "support/cpu_time.h"
#include "support/history_fixtures.h"
#include "support/temp_home.h"
#include "tickets/ticket_check.h"
#include "tickets/ticket_file.h"

namespace tallyroll {
namespace {

// Draw 3 of a small history: mains 5 10 15 20 25 30, bonus 35, prizes 1..5 as below; draw 2
// shares no number with them.
DrawTable SmallHistory() {
  // Draw r sits at index r - 1, so indexes 1 and 2 are draws 2 and 3; draw 1 keeps its generated
  // numbers.
  std::vector<DrawRecord> draws = GeneratedDraws(3, 7);
  draws[1].main = {1, 2, 3, 4, 6, 7};
  draws[1].bonus = 8;
  DrawRecord& d = draws[2];
  d.main = {5, 10, 15, 20, 25, 30};
  d.bonus = 35;
  d.prize = {200000000, 10000000, 300000, 6100, 1000};
  return TableOf(draws);
}

TEST(Tickets, EachGradeByTheLotteryRules) {
  const DrawTable table = SmallHistory();
  // The bonus counts only beside five mains: 5 10 15 20 25 with 35 is grade 2 and without it grade
  // 3, while four mains with 35 stay grade 4 and one main with 35 wins nothing.
  struct Case {
    std::array<int, 6> numbers;
    int grade;
    double prize;
  } cases[] = {
      {{5, 10, 15, 20, 25, 30}, 1, 200000000}, {{5, 10, 15, 20, 25, 35}, 2, 10000000},
      {{1, 5, 10, 15, 20, 25}, 3, 300000},     {{1, 5, 10, 15, 20, 35}, 4, 6100},
      {{1, 2, 3, 5, 10, 15}, 5, 1000},         {{1, 2, 3, 4, 5, 35}, 0, 0},
  };
  for (const Case& c : cases) {
    const TicketOutcome outcome = GradeTicket(c.numbers, table, 3);
    EXPECT_EQ(outcome.grade, c.grade) << c.numbers[0] << "," << c.numbers[5];
    EXPECT_EQ(outcome.prize, c.prize) << c.numbers[0] << "," << c.numbers[5];
  }
}

TEST(Tickets, FileReadsBothEncodingsAndLineEndsAndSkipsComments) {
  // The first ticket is out of order and must come back sorted, with 0, 0 for the range it does
  // not give. The second carries draws 2131 to 2135. The blank line and the line of spaces add no
  // ticket.
  const std::string text = "# 購入番号\r\n\r\n41,3,12,18,25,33\r\n  \n3,12,18,25,33,41,2131,2135\n";
  for (const std::string& bytes : {text, Utf8ToCp932(text), "\xEF\xBB\xBF" + text}) {
    TicketFileResult r = ParseTicketFile(bytes);
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.tickets.size(), 2u);
    EXPECT_EQ(r.tickets[0], (Ticket{{3, 12, 18, 25, 33, 41}, 0, 0}));
    EXPECT_EQ(r.tickets[1], (Ticket{{3, 12, 18, 25, 33, 41}, 2131, 2135}));
  }
}

TEST(Tickets, NumbersAsAnInputMethodOrAHandTypesThem) {
  const Ticket expected{{12, 18, 35, 40, 41, 43}, 0, 0};
  for (const char* line :
       {"１２，１８，３５，４０，４１，４３", "12 18 35 40 41 43", "12, 18,35 ,40,41,43",
        "12　18　35　40　41　43", "12、18、35、40、41、43", "12\t18\t35\t40\t41\t43",
        "\"12\",\"18\",\"35\",\"40\",\"41\",\"43\""}) {
    std::string reason;
    const std::optional<Ticket> ticket = ParseTicketLine(line, reason);
    ASSERT_TRUE(ticket.has_value()) << line << ": " << reason;
    EXPECT_EQ(*ticket, expected) << line;
  }
  std::string reason;
  ASSERT_TRUE(ParseTicketLine("３ １２ １８ ２５ ３３ ４１ ２１３１ ２１３５", reason)) << reason;
  // The count is that of the numbers on the line, however they are separated.
  EXPECT_FALSE(ParseTicketLine("１２，１８，３５，４０，４１", reason));
  EXPECT_EQ(reason,
            "数字が 5 個あります。数字6個 (購入した最初と最後の回を付けるなら8個) にしてください");
}

// One bad line no longer refuses the file: every good line is a ticket and every bad one is
// listed with its line number and reason.
TEST(Tickets, BadLinesAreListedWithTheirLineNumberAndTheRestRead) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"1,2,3,4,5",
       "数字が 5 個あります。数字6個 (購入した最初と最後の回を付けるなら8個) にしてください"},
      {"1,2,3,4,5,44", "44 は 1 から 43 の数字ではありません"},
      {"1,2,3,4,5,0", "0 は 1 から 43 の数字ではありません"},
      {"1,1,2,3,4,5", "同じ数字が2回あります"},
      {"1,2,x,4,5,6", "数字として読めません: \"x\""},
      {"1,2,3,4,5,6,2135,2131", "購入した回 2135..2131 が正しくありません"},
  };
  for (const auto& c : cases) {
    TicketFileResult r =
        ParseTicketFile(std::string("1,2,3,4,5,6\n# note\n") + c.line + "\n7,8,9,10,11,12\n");
    ASSERT_TRUE(r.ok) << c.line;
    ASSERT_EQ(r.tickets.size(), 2u) << c.line;
    EXPECT_EQ(r.tickets[1].numbers[0], 7);
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[1].text, c.line);
    EXPECT_TRUE(r.HasBadLines());
    EXPECT_EQ(r.BadLinesText(), std::string("3 行目: ") + c.message + "\n");
  }
  EXPECT_FALSE(ParseTicketFile("1,2,3,4,5,6\n7,8,9,10,11,12\n").HasBadLines());
  EXPECT_FALSE(ParseTicketFile(std::string("1,2,3\0,4,5,6\n", 13)).ok);
}

// A ticket file that is no regular file is refused at once, with the reason.
TEST(Tickets, AFifoForTheFileIsRefusedWithTheReason) {
  TempHome home;
#ifdef _WIN32
  // Windows has no FIFOs in the file system; its devices are reserved names in every folder.
  const std::string fifo = home.File("NUL");
#else
  const std::string fifo = home.File("tickets.csv");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
#endif
  const TicketFileResult r = ReadTicketFile(fifo);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message,
            "購入番号のファイルを読めません (" + fifo + ": 通常のファイルではありません)");
}

TEST(Tickets, ChecksOwnDrawsTheNewestOrOneDraw) {
  const DrawTable table = SmallHistory();
  const std::vector<Ticket> tickets = {
      {{5, 10, 15, 20, 40, 41}, 0, 0},  // newest draw only: 4等
      {{5, 10, 15, 20, 25, 35}, 2, 4},  // draws 2, 3 and 4, not drawn yet
  };
  // Results follow the tickets, and a ranged ticket gives one result per draw: index 0 is the
  // first ticket on draw 3, indexes 1 to 3 are the second on draws 2, 3 and 4. Draw 4 is listed
  // but not graded, so graded is 3, and the total is 6,100 + 10,000,000.
  TicketCheck all = CheckTickets(tickets, table);
  ASSERT_EQ(all.results.size(), 4u);
  EXPECT_EQ(ResultLine(all.results[0]), "第3回 5,10,15,20,40,41 -> 4等 6,100円");
  EXPECT_EQ(all.results[2].draw, 3);
  EXPECT_EQ(ResultLine(all.results[2]), "第3回 5,10,15,20,25,35 -> 2等 10,000,000円");
  EXPECT_EQ(ResultLine(all.results[3]), "第4回 5,10,15,20,25,35 -> 未抽選");
  EXPECT_EQ(all.graded, 3);
  EXPECT_EQ(ResultLine(all.results[1]), "第2回 5,10,15,20,25,35 -> はずれ");
  EXPECT_EQ(TotalLine(all), "合計 3件 当選 2件 10,006,100円");

  // One draw: the ranged ticket only when it was bought for it.
  TicketCheck one = CheckTickets(tickets, table, 1);
  // Draw 1 lies outside the range 2..4, so only the ticket without a range is left; its fifth
  // number, 40, tells it from the other, which has 25 there.
  ASSERT_EQ(one.results.size(), 1u);
  EXPECT_EQ(one.results[0].ticket.numbers[4], 40);
}

// A range walks the stored draws inside it and the coming one, whatever its bounds: a range of
// a hundred million draws, or one that ends at the largest int, is as quick as a short one.
TEST(Tickets, ARangeWalksOnlyTheStoredDrawsAndTheComingOne) {
  const DrawTable table = SmallHistory();
  const struct {
    int first, last;
    std::vector<int> draws;  // 4 is the coming draw, 未抽選
  } cases[] = {
      {1, 100000000, {1, 2, 3, 4}},
      {2147483600, 2147483647, {}},
      {1, 2147483647, {1, 2, 3, 4}},
      {3, 3, {3}},
      {4, 9, {4}},
      {5, 2147483647, {}},
  };
  const auto started = ThreadCpuTime();
  for (const auto& c : cases) {
    std::string reason;
    const std::string line = Format("1,2,3,4,5,6,%d,%d", c.first, c.last);
    const std::optional<Ticket> ticket = ParseTicketLine(line, reason);
    ASSERT_TRUE(ticket.has_value()) << line << ": " << reason;
    const TicketCheck check = CheckTickets({*ticket}, table);
    std::vector<int> draws;
    for (const TicketResult& r : check.results) draws.push_back(r.draw);
    EXPECT_EQ(draws, c.draws) << line;
    EXPECT_EQ(check.graded, static_cast<int>(std::count_if(c.draws.begin(), c.draws.end(),
                                                           [](int d) { return d <= 3; })));
  }
  EXPECT_LT(ThreadCpuTime() - started, std::chrono::milliseconds(200) * kTimeScale);
}

// A grade nobody won at the draw has no known prize: the line says so and the total leaves it
// out, rather than paying 0 yen as if it were known.
TEST(Tickets, AWinWithoutAKnownPrizeSaysSo) {
  std::vector<DrawRecord> draws = GeneratedDraws(3, 7);
  draws[2].main = {5, 10, 15, 20, 25, 30};
  draws[2].bonus = 35;
  draws[2].prize = {0, 10000000, 300000, 6100, 1000};
  draws[2].units = {0, 3, 100, 5000, 90000};
  const DrawTable table = TableOf(draws);
  const TicketCheck check =
      CheckTickets({{{5, 10, 15, 20, 25, 30}, 0, 0}, {{1, 5, 10, 15, 20, 35}, 0, 0}}, table);
  ASSERT_EQ(check.results.size(), 2u);
  EXPECT_EQ(ResultLine(check.results[0]), "第3回 5,10,15,20,25,30 -> 1等 (当せん金なし)");
  EXPECT_EQ(ResultLine(check.results[1]), "第3回 1,5,10,15,20,35 -> 4等 6,100円");
  EXPECT_EQ(TotalLine(check), "合計 2件 当選 2件 6,100円 (当せん金の分からない当選 1件を除く)");
}

TEST(Tickets, WrittenFileReadsBackTheSameTickets) {
  const std::vector<Ticket> tickets = {{{1, 2, 3, 4, 5, 6}, 0, 0}, {{7, 8, 9, 10, 11, 43}, 5, 9}};
  // Going through CP932 covers the encoding as well as the layout, for a ticket without a range
  // and one with draws 5 to 9.
  TicketFileResult r = ParseTicketFile(Utf8ToCp932(TicketFileText(tickets)));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.tickets, tickets);
  EXPECT_EQ(GroupedYen(0), "0円");
  EXPECT_EQ(GroupedYen(999), "999円");
  EXPECT_EQ(GroupedYen(1000), "1,000円");
  EXPECT_EQ(GroupedYen(510089600), "510,089,600円");
}

}  // namespace
}  // namespace tallyroll
