// その他 → 購入番号の当選確認... as a Win32 window: the tickets of tickets.csv in a list, the
// selected row edited in the fields under it (the results are graded again at each keystroke),
// 追加, 削除, 保存 and 閉じる. A line of the file that is no ticket stays in the list as it stands,
// marked, so that a save never drops it unseen. What the window does comes from tickets_view.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "app/tickets_view.h"
#include "win32/built_window.h"

namespace tallyroll {

class DrawTable;

class TicketsWindow : public BuiltWindow {
 public:
  enum Control : int {
    kList = 201,
    kNumbers,
    kFirst,
    kLast,
    kAdd,
    kDelete,
    kSave,
    kClose,
    kResults,
    kStatus,
    kNumbersLabel,
    kFirstLabel,
    kLastLabel,
  };
  // The colour behind a row that is no ticket.
  static constexpr COLORREF kBadRowColor = RGB(0xff, 0xd8, 0xd8);

  // Asks whether to save the changes: IDYES, IDNO or IDCANCEL.
  using Question = std::function<int(HWND window, const std::string& text)>;

  TicketsWindow(std::string path, const DrawTable& draws, HWND owner = nullptr);
  ~TicketsWindow() override;
  const std::vector<TicketRow>& rows() const { return rows_; }
  // Whether row `row` is shown marked as no ticket.
  bool marked(int row) const;
  int SelectedRow() const;
  void SelectRow(int row);

  // When every row is a ticket, writes the file atomically and reads it again. False, with
  // the reason in the status line, when a row is refused (it is selected) or the write fails.
  bool Save();
  // A blank row at the end, selected, for the fields to fill.
  void AddRow();
  void DeleteSelectedRow();
  // As 閉じる and Esc: changes not saved are saved, dropped or kept open as the user says.
  // True when the window was closed.
  bool Close();
  void SetQuestion(Question question) { question_ = std::move(question); }

 private:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override;
  void CreateControls();
  void Layout();
  // Lengths at 96 dpi, at the window's.
  int Px(int pixels) const;
  void ApplyFonts(bool redraw);
  // The window moved to a screen of `dpi`: new fonts, the suggested rectangle, a new layout.
  void DpiChanged(int dpi, LPARAM suggested);
  void Load();
  void FillList();
  void SetListRow(int row);
  void FillFields();
  void FieldsEdited();
  void ShowResults();
  void SetStatus(const std::string& text);
  LRESULT CustomDraw(NMLVCUSTOMDRAW* draw) const;

  std::string path_;
  const DrawTable& draws_;
  std::vector<TicketRow> rows_;
  std::vector<bool> bad_;
  bool dirty_ = false;
  bool filling_ = false;  // the fields are being set from the list, not typed
  Question question_;
};

// Makes the menu command open this window over the main window.
void InstallWin32TicketsWindow();

}  // namespace tallyroll
