// The ticket window on real widgets over the shipped history (draw 2130: 12 18 35 40 41 43,
// bonus 3): it shows the file's tickets and what they won, saves edits atomically and refuses
// a bad row without touching the file.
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

// A single ticket goes through the window's whole cycle: written as a CSV row, shown in the table,
// scored against the archive, then joined by rows that Save accepts or refuses. Every stage starts
// from the table and file the previous one left behind, so the stages cannot be reordered.
// ReadTicketFile and the raw bytes check the file independently of the window.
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
  // Only the numbers cell was filled in, so the two draw fields come back as 0; the ticket is
  // still scored against draw 2130, where 12, 18 and 35 match.
  EXPECT_EQ(saved.tickets[1], (Ticket{{1, 2, 4, 12, 18, 35}, 0, 0}));
  EXPECT_TRUE(window.results()->toPlainText().contains("第2130回 1,2,4,12,18,35 -> 5等 1,000円"));

  const std::string before = *ReadFileBytes(path);
  window.AddRow();
  window.table()->item(2, 0)->setText("1,2,3,4,5,50");
  EXPECT_FALSE(window.Save());
  EXPECT_EQ(window.status()->text(), "3 行目: 50 は 1 から 43 の数字ではありません");
  EXPECT_EQ(*ReadFileBytes(path), before);

  window.table()->selectRow(0);
  window.DeleteSelectedRows();
  // Deleting row 0 moved the bad row from index 2 to index 1.
  window.table()->removeRow(1);  // the bad row
  ASSERT_TRUE(window.Save());
  saved = ReadTicketFile(path);
  ASSERT_EQ(saved.tickets.size(), 1u);
  EXPECT_EQ(saved.tickets[0].numbers[0], 1);
}

}  // namespace
}  // namespace tallyroll
