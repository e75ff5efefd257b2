// The ticket window under wine on the shipped archive (draw 2130: 12 18 35 40 41 43, bonus 3),
// driven through its list, fields and buttons: a bad line of the file keeps its place, marked,
// the rest is graded as the fields are typed, a save refuses while a row is no ticket and
// leaves the file as it was, and a mended table is written and read back.
#include "win32/tickets_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "app/front_end_windows.h"
#include "app/tallyroll_app.h"
#include "platform/dialog.h"
#include "platform/fileio.h"
#include "platform/windows/wide.h"
#include "res/menu_commands.h"
#include "store/archive_reader.h"
#include "support/recording_prompter.h"
#include "support/temp_home.h"
#include "tickets/ticket_file.h"
#include "win32/dib_canvas.h"
#include "win32_test_support.h"

namespace tallyroll {
namespace {

class TicketsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.InstallShippedArchive();
    archive_ = ReadArchiveFile(home_.File("loto6.arc"));
    ASSERT_TRUE(archive_.ok()) << archive_.message;
  }
  std::string Results(TicketsWindow& window) const {
    return win32::WindowText(window.control(TicketsWindow::kResults));
  }
  std::string Status(TicketsWindow& window) const {
    return win32::WindowText(window.control(TicketsWindow::kStatus));
  }
  std::string Cell(TicketsWindow& window, int row, int column) const {
    wchar_t text[256] = L"";
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(window.control(TicketsWindow::kList), LVM_GETITEMTEXTW, row,
                 reinterpret_cast<LPARAM>(&item));
    return windows::Narrow(text);
  }
  int ListRows(TicketsWindow& window) const {
    return static_cast<int>(
        SendMessageW(window.control(TicketsWindow::kList), LVM_GETITEMCOUNT, 0, 0));
  }

  TempHome home_;
  ArchiveReadResult archive_;
};

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(TicketsWindowTest, ABadLineIsKeptMarkedAndASaveWaitsUntilItIsMended) {
  const std::string path = home_.File("tickets.csv");
  ASSERT_TRUE(
      WriteFileAtomically(path, "# mine\r\n1,2,3,4,5,99\r\n12,18,35,40,41,43,2129,2130\r\n"));
  TicketsWindow window(path, archive_.archive.table);
  ASSERT_TRUE(window.open());
  ASSERT_EQ(ListRows(window), 2);
  EXPECT_EQ(Cell(window, 0, 0), "1,2,3,4,5,99");
  EXPECT_EQ(Cell(window, 1, 0), "12,18,35,40,41,43");
  EXPECT_EQ(Cell(window, 1, 1), "2129");
  EXPECT_EQ(Cell(window, 1, 2), "2130");
  EXPECT_TRUE(window.marked(0));
  EXPECT_FALSE(window.marked(1));
  EXPECT_TRUE(Contains(Status(window), "2 行目: 99 は 1 から 43 の数字ではありません"))
      << Status(window);
  EXPECT_TRUE(Contains(Results(window), "第2130回 12,18,35,40,41,43 -> 1等 510,089,600円"))
      << Results(window);

  // The mark is painted: the bad row's background shows in the list's picture.
  RECT bounds{LVIR_BOUNDS, 0, 0, 0};
  SendMessageW(window.control(TicketsWindow::kList), LVM_GETITEMRECT, 0,
               reinterpret_cast<LPARAM>(&bounds));
  RECT list{};
  GetClientRect(window.control(TicketsWindow::kList), &list);
  DibCanvas canvas(list.right, list.bottom);
  SendMessageW(window.control(TicketsWindow::kList), WM_PRINTCLIENT,
               reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT | PRF_ERASEBKGND);
  EXPECT_EQ(canvas.Pixel(bounds.right - 4, (bounds.top + bounds.bottom) / 2),
            TicketsWindow::kBadRowColor);

  // The good row edited in the fields is graded again at once.
  window.SelectRow(1);
  EXPECT_EQ(win32::WindowText(window.control(TicketsWindow::kNumbers)), "12,18,35,40,41,43");
  // The README's picture: TALLYROLL_WIN32_TICKETS_SCREENSHOT=docs/windows-tickets.png.
  EXPECT_TRUE(SaveScreenshot(window.hwnd(), "TALLYROLL_WIN32_TICKETS_SCREENSHOT"));
  win32::SetWindowTextUtf8(window.control(TicketsWindow::kNumbers), "1 2 4 12 18 35");
  win32::SetWindowTextUtf8(window.control(TicketsWindow::kFirst), "2130");
  EXPECT_EQ(Cell(window, 1, 0), "1 2 4 12 18 35");
  EXPECT_TRUE(Contains(Results(window), "第2130回 1,2,4,12,18,35 -> 5等 1,000円"))
      << Results(window);

  // 保存 refuses, shows the bad row and leaves the file with its bad line.
  const std::string before = *ReadFileBytes(path);
  Click(window.control(TicketsWindow::kSave));
  EXPECT_EQ(*ReadFileBytes(path), before);
  EXPECT_EQ(Status(window), "1 行目: 99 は 1 から 43 の数字ではありません");
  EXPECT_EQ(window.SelectedRow(), 0);
  EXPECT_TRUE(window.marked(0));

  // Mended, the table is written and read back.
  win32::SetWindowTextUtf8(window.control(TicketsWindow::kNumbers), "１，２，３，４，５，４３");
  EXPECT_FALSE(window.marked(0));
  EXPECT_EQ(Status(window), "");
  Click(window.control(TicketsWindow::kSave));
  EXPECT_EQ(Status(window), "保存しました (2 枚)");
  const TicketFileResult saved = ReadTicketFile(path);
  ASSERT_TRUE(saved.ok);
  ASSERT_EQ(saved.tickets.size(), 2u);
  EXPECT_FALSE(saved.HasBadLines());
  EXPECT_EQ(saved.tickets[0], (Ticket{{1, 2, 3, 4, 5, 43}, 0, 0}));
  EXPECT_EQ(saved.tickets[1], (Ticket{{1, 2, 4, 12, 18, 35}, 2130, 2130}));
  EXPECT_EQ(Cell(window, 0, 0), "1,2,3,4,5,43");
}

// 追加 and 削除 change the rows; closing with changes not saved asks, and "cancel" keeps the
// window, "no" drops them.
TEST_F(TicketsWindowTest, AddDeleteAndClosingAsks) {
  const std::string path = home_.File("tickets.csv");
  TicketsWindow window(path, archive_.archive.table);
  EXPECT_EQ(ListRows(window), 0);
  EXPECT_FALSE(Enabled(window.control(TicketsWindow::kNumbers)));
  std::vector<int> answers = {IDCANCEL, IDNO};
  int asked = 0;
  window.SetQuestion([&](HWND, const std::string& text) {
    EXPECT_EQ(text, kTicketsCloseQuestion);
    return answers[static_cast<std::size_t>(asked++)];
  });

  Click(window.control(TicketsWindow::kAdd));
  ASSERT_EQ(ListRows(window), 1);
  EXPECT_EQ(window.SelectedRow(), 0);
  EXPECT_TRUE(Enabled(window.control(TicketsWindow::kNumbers)));
  win32::SetWindowTextUtf8(window.control(TicketsWindow::kNumbers), "1 2 4 12 18");
  EXPECT_EQ(Status(window),
            "1 行目: 数字が 5 個あります。数字6個 (購入した最初と最後の回を付けるなら8個) "
            "にしてください");
  Click(window.control(TicketsWindow::kAdd));
  win32::SetWindowTextUtf8(window.control(TicketsWindow::kNumbers), "12,18,35,40,41,43");
  window.SelectRow(0);
  Click(window.control(TicketsWindow::kDelete));
  ASSERT_EQ(ListRows(window), 1);
  EXPECT_EQ(Cell(window, 0, 0), "12,18,35,40,41,43");
  EXPECT_EQ(Status(window), "");
  EXPECT_TRUE(Contains(Results(window), "-> 1等 510,089,600円")) << Results(window);

  Click(window.control(TicketsWindow::kClose));
  EXPECT_EQ(asked, 1);
  ASSERT_TRUE(window.open());
  SendMessageW(window.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(window.open());
  EXPECT_FALSE(FileExists(path));
}

TEST_F(TicketsWindowTest, OpensFromTheMenuOnTheProgramFoldersTicketFile) {
  ASSERT_TRUE(WriteFileAtomically(home_.File("tickets.csv"), "12,18,35,40,41,43\r\n"));
  InstallWin32TicketsWindow();
  std::string results;
  CloseWhenOpen(L"TallyrollTicketsWindow", [&](HWND window) {
    results = win32::WindowText(GetDlgItem(window, TicketsWindow::kResults));
  });
  RecordingPrompter prompter;
  prompter.modal_actions.push_back([](Dialog& dialog) {
    dialog.Command(kCmdCheckTickets);
    dialog.EndDialog(kIdCancel);
  });
  RunTallyrollApp(prompter);
  EXPECT_TRUE(Contains(results, "第2130回 12,18,35,40,41,43 -> 1等 510,089,600円")) << results;
  EXPECT_TRUE(prompter.messages.empty());
  SetFrontEndWindow(kCmdCheckTickets, {});
}

}  // namespace
}  // namespace tallyroll
