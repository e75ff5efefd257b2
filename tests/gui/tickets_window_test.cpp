// The ticket window on real widgets over the shipped history (draw 2130: 12 18 35 40 41 43,
// bonus 3): it shows the file's tickets and what they won, grades what is typed, saves edits
// atomically and refuses a bad row without touching the file.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "gui/tickets_window.h"
#include "gui_test_support.h"
#include "platform/fileio.h"
#include "store/archive_reader.h"
#include "support/temp_home.h"
#include "tickets/ticket_file.h"

namespace tallyroll {
namespace {

TEST(TicketsWindow, ShowsWinsEditsAndRefusesBadRows) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  ArchiveReadResult archive = ReadArchiveFile(home.File("loto6.arc"));
  ASSERT_TRUE(archive.ok()) << archive.message;
  const std::string path = home.File("tickets.csv");
  ASSERT_TRUE(WriteFileAtomically(path, "12,18,35,40,41,43,2129,2130\r\n"));

  TicketsWindow window(path, archive.archive.table);
  ASSERT_EQ(window.table()->rowCount(), 1);
  EXPECT_EQ(window.table()->item(0, 0)->text(), "12,18,35,40,41,43");
  EXPECT_EQ(window.table()->item(0, 2)->text(), "2130");
  EXPECT_TRUE(
      window.results()->toPlainText().contains("第2130回 12,18,35,40,41,43 -> 1等 510,089,600円"));

  window.AddRow();
  window.table()->item(1, 0)->setText("1,2,4,12,18,35");
  ASSERT_TRUE(window.Save()) << window.status()->text().toStdString();
  TicketFileResult saved = ReadTicketFile(path);
  ASSERT_TRUE(saved.ok);
  ASSERT_EQ(saved.tickets.size(), 2u);
  EXPECT_EQ(saved.tickets[1], (Ticket{{1, 2, 4, 12, 18, 35}, 0, 0}));
  EXPECT_TRUE(window.results()->toPlainText().contains("第2130回 1,2,4,12,18,35 -> 5等 1,000円"));

  const std::string before = *ReadFileBytes(path);
  window.AddRow();
  window.table()->item(2, 0)->setText("1,2,3,4,5,50");
  EXPECT_EQ(window.status()->text(), "3 行目: 50 は 1 から 43 の数字ではありません");
  EXPECT_FALSE(window.Save());
  EXPECT_EQ(window.status()->text(), "3 行目: 50 は 1 から 43 の数字ではありません");
  EXPECT_EQ(*ReadFileBytes(path), before);

  window.table()->selectRow(0);
  window.DeleteSelectedRows();
  window.table()->removeRow(1);  // the bad row
  ASSERT_TRUE(window.Save());
  saved = ReadTicketFile(path);
  ASSERT_EQ(saved.tickets.size(), 1u);
  EXPECT_EQ(saved.tickets[0].numbers[0], 1);
}

// Tickets are graded as they are typed, full-width or with blanks, before any save.
TEST(TicketsWindow, GradesAsTheUserTypes) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  ArchiveReadResult archive = ReadArchiveFile(home.File("loto6.arc"));
  ASSERT_TRUE(archive.ok()) << archive.message;
  const std::string path = home.File("tickets.csv");
  TicketsWindow window(path, archive.archive.table);
  window.show();
  window.AddRow();
  const struct {
    const char* typed;
    const char* result;
  } cases[] = {
      {"１２，１８，３５，４０，４１，４３", "第2130回 12,18,35,40,41,43 -> 1等 510,089,600円"},
      {"1 2 4 12 18 35", "第2130回 1,2,4,12,18,35 -> 5等 1,000円"},
  };
  for (const auto& c : cases) {
    window.table()->item(0, 0)->setText(QString::fromUtf8(c.typed));
    EXPECT_TRUE(window.results()->toPlainText().contains(QString::fromUtf8(c.result)))
        << c.typed << "\n"
        << window.results()->toPlainText().toStdString();
    EXPECT_EQ(window.status()->text(), "");
  }
  window.table()->item(0, 0)->setText("1 2 4 12 18");
  EXPECT_EQ(window.status()->text().toStdString(),
            "1 行目: 数字が 5 個あります。数字6個 (購入した最初と最後の回を付けるなら8個) "
            "にしてください");
  EXPECT_FALSE(FileExists(path));  // nothing was saved
}

// A bad line of the file keeps its place in the table, marked, and the good ones are graded;
// a save cannot drop it unseen.
TEST(TicketsWindow, ABadLineOfTheFileIsShownAndTheRestGraded) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  ArchiveReadResult archive = ReadArchiveFile(home.File("loto6.arc"));
  ASSERT_TRUE(archive.ok()) << archive.message;
  const std::string path = home.File("tickets.csv");
  ASSERT_TRUE(WriteFileAtomically(path, "# mine\n1,2,3,4,5,99\n12,18,35,40,41,43\n"));
  TicketsWindow window(path, archive.archive.table);
  ASSERT_EQ(window.table()->rowCount(), 2);
  EXPECT_EQ(window.table()->item(0, 0)->text(), "1,2,3,4,5,99");
  EXPECT_NE(window.table()->item(0, 0)->background(), window.table()->item(1, 0)->background());
  EXPECT_TRUE(window.status()->text().contains("2 行目: 99 は 1 から 43 の数字ではありません"))
      << window.status()->text().toStdString();
  EXPECT_TRUE(window.results()->toPlainText().contains("-> 1等 510,089,600円"));
  const std::string before = *ReadFileBytes(path);
  EXPECT_FALSE(window.Save());
  EXPECT_EQ(*ReadFileBytes(path), before);
}

}  // namespace
}  // namespace tallyroll
