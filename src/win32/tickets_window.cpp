/*
 * Edits the rows of the ticket file in a list and grades them as they are typed. rows_ is the
 * data, and the list mirrors it index for index; the fields show the selected row, and each edit
 * goes from them through FieldsEdited into rows_, the list and ShowResults. ShowResults also
 * renews bad_, from which CustomDraw colours the rows that are no tickets. Refilling the list
 * loses the selection, so methods that do it select a row again where one is wanted. dirty_
 * records unsaved changes from the first edit until Load, and Close asks about them.
 */
#include "win32/tickets_window.h"

#include <commctrl.h>

#include <algorithm>

#include "app/front_end_windows.h"
#include "app/tallyroll_dlg.h"
#include "platform/paths.h"
#include "platform/windows/wide.h"
#include "res/menu_commands.h"
#include "tickets/ticket_file.h"
#include "win32/child_controls.h"
#include "win32/dpi.h"
#include "win32/modal_window.h"
#include "win32/ui_font.h"
#include "win32/window_pump.h"
#include "win32/window_text.h"

namespace tallyroll {
namespace {

constexpr wchar_t kWindowClass[] = L"TallyrollTicketsWindow";
// Lengths in pixels at 96 dpi.
constexpr SIZE kOpenSize{680, 600};
// The least size the user can drag the window to, scaled to the dpi in WM_GETMINMAXINFO.
constexpr SIZE kSmallestSize{560, 420};
// Shared by CreateControls, DpiChanged and Layout, which must agree on the two draw columns for
// the numbers column to fill the rest.
constexpr int kDrawColumnWidth = 100;
constexpr int kMargin = 8;
constexpr int kRowHeight = 22;
constexpr int kButtonWidth = 84;

using win32::MakeControl;
using win32::Place;

// The question asked unless SetQuestion puts another in its place.
int AskYesNoCancel(HWND window, const std::string& text) {
  return MessageBoxW(window, windows::Widen(text).c_str(), windows::Widen(kTicketsTitle).c_str(),
                     MB_YESNOCANCEL | MB_ICONQUESTION);
}

void AddColumn(HWND list, int index, const char* heading, int width) {
  // A named string, because the list wants a pointer to writable characters that lasts for the
  // call.
  std::wstring text = windows::Widen(heading);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.cx = width;
  column.pszText = text.data();
  column.iSubItem = index;
  SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&column));
}

// The row travels in wparam and the column in the item; the cell's row must already be in the
// list.
void SetCell(HWND list, int row, int column, const std::string& text) {
  std::wstring wide = windows::Widen(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = wide.data();
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

// `draws` is kept as a reference and must outlive the window. The controls must exist before
// Layout places them and Load fills them; the window is shown last, so that it first appears with
// its rows.
TicketsWindow::TicketsWindow(std::string path, const DrawTable& draws, HWND owner)
    : BuiltWindow(owner), path_(std::move(path)), draws_(draws), question_(AskYesNoCancel) {
  // Without a window nothing else is built; the destructor and Close both test hwnd_ for this.
  if (!Create(kWindowClass, kTicketsTitle, kOpenSize)) return;
  CreateControls();
  Layout();
  Load();
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
}

TicketsWindow::~TicketsWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
}

// Keyboard navigation follows the order of the controls, so each label stands just before its
// edit: the N of 数字(&N) leads to the numbers. The three edits start disabled because no row is
// selected yet.
void TicketsWindow::CreateControls() {
  HWND list = MakeControl(hwnd_, WC_LISTVIEWW, "",
                          LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, kList,
                          WS_EX_CLIENTEDGE);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  // The width of the numbers column is provisional; Layout sets it from the window's width.
  AddColumn(list, 0, kTicketsNumbersHeading, Px(300));
  AddColumn(list, 1, kTicketsFirstHeading, Px(kDrawColumnWidth));
  AddColumn(list, 2, kTicketsLastHeading, Px(kDrawColumnWidth));

  MakeControl(hwnd_, L"STATIC", "数字(&N)", SS_LEFT | SS_CENTERIMAGE, kNumbersLabel);
  MakeControl(hwnd_, WC_EDITW, "", ES_AUTOHSCROLL | WS_TABSTOP | WS_DISABLED, kNumbers,
              WS_EX_CLIENTEDGE);
  MakeControl(hwnd_, L"STATIC", "最初の回", SS_LEFT | SS_CENTERIMAGE, kFirstLabel);
  MakeControl(hwnd_, WC_EDITW, "", ES_AUTOHSCROLL | WS_TABSTOP | WS_DISABLED, kFirst,
              WS_EX_CLIENTEDGE);
  MakeControl(hwnd_, L"STATIC", "最後の回", SS_LEFT | SS_CENTERIMAGE, kLastLabel);
  MakeControl(hwnd_, WC_EDITW, "", ES_AUTOHSCROLL | WS_TABSTOP | WS_DISABLED, kLast,
              WS_EX_CLIENTEDGE);

  MakeControl(hwnd_, WC_BUTTONW, "追加(&A)", BS_PUSHBUTTON | WS_TABSTOP, kAdd);
  MakeControl(hwnd_, WC_BUTTONW, "削除(&D)", BS_PUSHBUTTON | WS_TABSTOP, kDelete);
  MakeControl(hwnd_, WC_BUTTONW, "保存(&S)", BS_PUSHBUTTON | WS_TABSTOP, kSave);
  MakeControl(hwnd_, WC_BUTTONW, "閉じる", BS_PUSHBUTTON | WS_TABSTOP, kClose);
  MakeControl(hwnd_, WC_EDITW, "",
              ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
              kResults, WS_EX_CLIENTEDGE);
  // Made last, so that its presence tells WM_SIZE that every control Layout places exists.
  MakeControl(hwnd_, L"STATIC", "", SS_LEFT | SS_NOPREFIX, kStatus);
  ApplyFonts(false);
}

int TicketsWindow::Px(int pixels) const {
  return win32::Scaled(pixels, dpi_);
}

// The whole tree takes the dialog font first, the results included; they get the fixed-width font
// afterwards, so that their columns line up. In the other order it would be overwritten.
void TicketsWindow::ApplyFonts(bool redraw) {
  SetFontOfTree(hwnd_, UiFont(dpi_), redraw);
  SendMessageW(control(kResults), WM_SETFONT, reinterpret_cast<WPARAM>(FixedFont(dpi_)), redraw);
}

void TicketsWindow::DpiChanged(int dpi, LPARAM suggested) {
  // Set before anything else, since Px and the choice of fonts read it.
  dpi_ = dpi;
  ApplyFonts(true);
  // Only the two draw columns; Layout sets the first one from what they leave.
  for (int column : {1, 2}) {
    SendMessageW(control(kList), LVM_SETCOLUMNWIDTH, column, Px(kDrawColumnWidth));
  }
  win32::MoveToSuggested(hwnd_, suggested);
  // The rectangle may keep the size; the controls still take their new measures.
  Layout();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

// Places the controls from top to bottom, carrying `y` along. In a client area 600 high at 96 dpi,
// `fixed` is 44 + 12 + 48 + 32 = 136, which leaves 464; the list takes two fifths, 185. The fields
// then start at 199, the buttons at 227 and the results at 260 with a height of 276, and the
// status line ends at 592, one margin above the bottom.
void TicketsWindow::Layout() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int width = client.right;
  const int height = client.bottom;
  const int margin = Px(kMargin);
  const int row = Px(kRowHeight);
  const int button = Px(kButtonWidth);
  const int gap = Px(6);
  const int label = Px(56);
  const int field = Px(70);
  const int status = Px(3 * 16);
  const int fixed = row * 2 + Px(12) + status + 4 * margin;
  const int free = std::max(height - fixed, Px(120));
  const int list = free * 2 / 5;
  int y = margin;
  Place(control(kList), margin, y, width - 2 * margin, list);
  // The numbers take what the two draw columns leave.
  SendMessageW(control(kList), LVM_SETCOLUMNWIDTH, 0,
               std::max(width - 2 * margin - 2 * Px(kDrawColumnWidth) -
                            win32::SystemMetricAt(SM_CXVSCROLL, dpi_) - Px(4),
                        Px(120)));
  y += list + gap;
  int x = margin;
  Place(control(kNumbersLabel), x, y, label, row);
  x += label + Px(2);
  // What the two draw fields and their labels leave. At a client width of 560 and 96 dpi, 560 - 66
  // - 288 - 8 = 198; the last field then ends at 544, inside the margin.
  const int numbers = std::max(width - x - 2 * (Px(64) + Px(80)) - margin, Px(120));
  Place(control(kNumbers), x, y, numbers, row);
  x += numbers + Px(8);
  Place(control(kFirstLabel), x, y, label, row);
  Place(control(kFirst), x + label + Px(2), y, field, row);
  x += label + Px(2) + field + Px(16);
  Place(control(kLastLabel), x, y, label, row);
  Place(control(kLast), x + label + Px(2), y, field, row);
  y += row + gap;
  const int high = row + Px(3);
  Place(control(kAdd), margin, y, button, high);
  Place(control(kDelete), margin + button + gap, y, button, high);
  Place(control(kSave), width - margin - 2 * button - gap, y, button, high);
  Place(control(kClose), width - margin - button, y, button, high);
  y += high + margin;
  // Taken from the real `y` instead of `fixed`, so the rounding of the scaled lengths ends up in
  // the results.
  const int results = std::max(height - y - status - 2 * margin, Px(40));
  Place(control(kResults), margin, y, width - 2 * margin, results);
  y += results + margin;
  Place(control(kStatus), margin, y, width - 2 * margin, status);
}

// Replaces every row with the file's and drops unsaved changes. ShowResults writes the status line
// too, so the message from loading comes after it; an empty one leaves the problems of the rows
// standing.
void TicketsWindow::Load() {
  const TicketRowsLoaded loaded = LoadTicketRows(path_);
  rows_ = loaded.rows;
  dirty_ = false;
  FillList();
  ShowResults();
  if (!loaded.status.empty()) SetStatus(loaded.status);
}

// `row` must be a valid index of rows_ and already be in the list. The selection is left as it is.
void TicketsWindow::SetListRow(int row) {
  HWND list = control(kList);
  const TicketRow& cells = rows_[static_cast<std::size_t>(row)];
  SetCell(list, row, 0, cells.numbers);
  SetCell(list, row, 1, cells.first);
  SetCell(list, row, 2, cells.last);
}

void TicketsWindow::FillList() {
  HWND list = control(kList);
  // The selection goes with the items, which is why FillFields ends the method: it empties and
  // disables the fields until a row is selected again.
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    // Inserted at the same index as in rows_; every lookup by row number depends on this.
    item.iItem = row;
    item.pszText = const_cast<wchar_t*>(L"");
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    SetListRow(row);
  }
  FillFields();
}

// -1 when no row is selected; callers test for it before indexing rows_.
int TicketsWindow::SelectedRow() const {
  return static_cast<int>(SendMessageW(GetDlgItem(hwnd_, kList), LVM_GETNEXTITEM,
                                       static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Any row outside the list, such as -1, just clears the selection.
void TicketsWindow::SelectRow(int row) {
  HWND list = control(kList);
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = 0;
  // An index of -1 means every item.
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
  if (row >= 0 && row < static_cast<int>(rows_.size())) {
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
  }
  // Needed although a change of selection is also notified: selecting the row that is already gone
  // or none at all may change nothing in the list.
  FillFields();
}

// bad_ is renewed only by ShowResults, so it can be shorter than rows_ for a while. With three
// rows, AddRow makes a fourth, and a paint before the results are shown asks for index 3 of three
// marks; the answer is false.
bool TicketsWindow::marked(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < bad_.size() &&
         bad_[static_cast<std::size_t>(row)];
}

void TicketsWindow::FillFields() {
  const int row = SelectedRow();
  const bool editing = row >= 0 && row < static_cast<int>(rows_.size());
  const TicketRow cells = editing ? rows_[static_cast<std::size_t>(row)] : TicketRow{};
  // Setting an edit's text sends EN_CHANGE at once. Without this flag, moving from row 0 to row 1
  // would, after the first field was set, store row 0's draws in row 1.
  filling_ = true;
  win32::SetWindowTextUtf8(control(kNumbers), cells.numbers);
  win32::SetWindowTextUtf8(control(kFirst), cells.first);
  win32::SetWindowTextUtf8(control(kLast), cells.last);
  filling_ = false;
  for (int id : {kNumbers, kFirst, kLast}) EnableWindow(control(id), editing);
}

void TicketsWindow::FieldsEdited() {
  const int row = SelectedRow();
  if (filling_ || row < 0 || row >= static_cast<int>(rows_.size())) return;
  TicketRow cells{win32::WindowText(control(kNumbers)), win32::WindowText(control(kFirst)),
                  win32::WindowText(control(kLast))};
  // Text that comes out the same does not make the window dirty.
  if (cells == rows_[static_cast<std::size_t>(row)]) return;
  rows_[static_cast<std::size_t>(row)] = std::move(cells);
  dirty_ = true;
  // Only this row is rewritten. FillList would drop the selection and empty the field being typed
  // in.
  SetListRow(row);
  ShowResults();
}

// Reads rows_ afresh and overwrites the status line, so a caller with a message of its own must
// set it afterwards.
void TicketsWindow::ShowResults() {
  const TicketRowsRead read = ReadTicketRows(rows_);
  bad_ = read.bad;
  win32::SetWindowTextUtf8(control(kResults), WithCrLf(TicketResultsText(read.tickets, draws_)));
  SetStatus(read.problems);
  // The marks may have moved while the text did not, so the list is asked to paint every row
  // again.
  InvalidateRect(control(kList), nullptr, TRUE);
}

void TicketsWindow::SetStatus(const std::string& text) {
  win32::SetWindowTextUtf8(control(kStatus), text);
}

bool TicketsWindow::Save() {
  const TicketRowsSaved saved = SaveTicketRows(path_, rows_);
  // Selecting the refused row also puts it into the fields, ready to be corrected.
  if (saved.first_bad >= 0) SelectRow(saved.first_bad);
  // Load clears dirty_ and the selection and sets its own status; the outcome of the save is
  // therefore shown after it.
  if (saved.saved) Load();
  SetStatus(saved.status);
  return saved.saved;
}

void TicketsWindow::AddRow() {
  rows_.push_back({});
  FillList();
  dirty_ = true;
  // FillList has just cleared the selection. Selecting the new row also enables the fields, and
  // this must come before SetFocus, since a disabled edit cannot take the focus.
  SelectRow(static_cast<int>(rows_.size()) - 1);
  SetFocus(control(kNumbers));
  ShowResults();
}

void TicketsWindow::DeleteSelectedRow() {
  const int row = SelectedRow();
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  rows_.erase(rows_.begin() + row);
  dirty_ = true;
  FillList();
  // The row that moved up takes the place of the deleted one. Deleting index 2 of three rows
  // selects 1, and deleting the last row left gives -1, which selects nothing.
  SelectRow(std::min(row, static_cast<int>(rows_.size()) - 1));
  ShowResults();
}

// True also when the window is already gone. A save that fails after the user said yes keeps the
// window open, so the changes are not lost.
bool TicketsWindow::Close() {
  if (!hwnd_) return true;
  if (dirty_) {
    const int answer = question_(hwnd_, kTicketsCloseQuestion);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES && !Save()) return false;
  }
  DestroyWindow(hwnd_);
  return true;
}

LRESULT TicketsWindow::CustomDraw(NMLVCUSTOMDRAW* draw) const {
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      // Without this answer the list would not ask about the single rows.
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      // The item number is an index into bad_, as list and rows_ run in step.
      if (marked(static_cast<int>(draw->nmcd.dwItemSpec))) draw->clrTextBk = kBadRowColor;
      return CDRF_DODEFAULT;
    default:
      return CDRF_DODEFAULT;
  }
}

LRESULT TicketsWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      // Windows can send a size before the controls are made; the constructor lays them out
      // itself.
      if (control(kStatus)) Layout();
      return 0;
    case WM_GETMINMAXINFO: {
      // No smaller than the layout needs, unless the screen itself is smaller.
      const SIZE least = win32::WindowSizeAt(kSmallestSize.cx, kSmallestSize.cy, dpi_, hwnd_);
      reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = {least.cx, least.cy};
      return 0;
    }
    case win32::kDpiChangedMessage:
      DpiChanged(HIWORD(wparam), lparam);
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case kNumbers:
        case kFirst:
        case kLast:
          if (HIWORD(wparam) == EN_CHANGE) FieldsEdited();
          return 0;
        case kAdd:
          AddRow();
          return 0;
        case kDelete:
          DeleteSelectedRow();
          return 0;
        case kSave:
          Save();
          return 0;
        case kClose:
        case IDCANCEL:
          Close();
          return 0;
        default:
          break;
      }
      break;
    case WM_NOTIFY: {
      auto* notice = reinterpret_cast<NMHDR*>(lparam);
      if (notice->idFrom != kList) break;
      if (notice->code == NM_CUSTOMDRAW) {
        return CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lparam));
      }
      if (notice->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<NMLISTVIEW*>(lparam);
        // Only a flip of the selected bit counts. Going from focused (1) to focused and selected
        // (3) differs by 2, the selected bit. Changes of text, such as those SetListRow makes
        // during typing, must not refill the fields.
        if ((change->uChanged & LVIF_STATE) &&
            ((change->uNewState ^ change->uOldState) & LVIS_SELECTED)) {
          FillFields();
        }
      }
      break;
    }
    // A read-only edit asks for its colours with the same message as the labels do, so the sender
    // is checked.
    case WM_CTLCOLORSTATIC:
      // The results are read as on paper, not greyed as a read-only edit is.
      if (reinterpret_cast<HWND>(lparam) == control(kResults)) {
        SetBkColor(reinterpret_cast<HDC>(wparam), RGB(0xff, 0xff, 0xff));
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
      }
      break;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_DESTROY:
      Detach();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void InstallWin32TicketsWindow() {
  SetFrontEndWindow(kCmdCheckTickets, [](CTallyrollDlg& main) {
    // The window is a local of the command: its rows last until RunModal returns, and each opening
    // reads the file again.
    TicketsWindow window(ProgramFolder() + kTicketFileName, main.draws(), GetActiveWindow());
    window.RunModal();
  });
}

}  // namespace tallyroll
