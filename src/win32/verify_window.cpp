/*
 * Runs a verification on a worker thread and shows its figures and charts. Start takes the
 * settings from the controls, has view_ check them and starts the worker, which touches no
 * control: it posts its progress and, once the result is in finished_, a last message. Finished
 * then takes the result on the window's thread, joins the worker and updates view_ and the
 * controls. Stopping only sets a flag that the worker polls, so a stopped run ends by the same
 * path. The worker uses this object, so it is joined before the window or the object goes.
 */
#include "win32/verify_window.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/front_end_windows.h"
#include "app/tallyroll_dlg.h"
#include "app/verify_command.h"
#include "files/file_names.h"
#include "platform/windows/wide.h"
#include "res/menu_commands.h"
#include "win32/child_controls.h"
#include "win32/dib_canvas.h"
#include "win32/dpi.h"
#include "win32/modal_window.h"
#include "win32/ui_font.h"
#include "win32/window_pump.h"
#include "win32/window_text.h"

namespace tallyroll {
namespace {

constexpr wchar_t kWindowClass[] = L"TallyrollVerifyWindow";
// Lengths in pixels at 96 dpi.
constexpr SIZE kOpenSize{880, 760};
// The least size the user can drag to. At a client width of 720 and 96 dpi the five buttons take
// 444, which leaves 252 for the progress bar.
constexpr SIZE kSmallestSize{720, 560};
constexpr int kMargin = 8;
constexpr int kRowHeight = 22;
constexpr int kLabelWidth = 110;
constexpr int kButtonWidth = 84;

using win32::MakeControl;
using win32::Place;

// No is the default button, so a hasty Enter does not agree.
bool AskYesNo(HWND window, const std::string& text) {
  return MessageBoxW(window, windows::Widen(text).c_str(), windows::Widen(kVerifyTitle).c_str(),
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// Hands `bytes` to the clipboard as `format`; the clipboard owns the memory once it took it.
bool PutOnClipboard(UINT format, const void* bytes, std::size_t size) {
  // The clipboard takes only movable memory. The caller must have opened the clipboard.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return false;
  void* to = GlobalLock(memory);
  std::memcpy(to, bytes, size);
  GlobalUnlock(memory);
  if (!SetClipboardData(format, memory)) {
    // Freed only when the clipboard refused it; after a success the memory is no longer ours.
    GlobalFree(memory);
    return false;
  }
  return true;
}

}  // namespace

VerifyWindow::VerifyWindow(const DrawTable& table, const VerifyParams& params, std::string log_path,
                           HWND owner)
    : BuiltWindow(owner), view_(table, params, std::move(log_path)), question_(AskYesNo) {
  // Made before the window, which answers colour requests with it, and kept until the window is
  // gone.
  white_ = CreateSolidBrush(RGB(0xff, 0xff, 0xff));
  if (!Create(kWindowClass, kVerifyTitle, kOpenSize)) return;
  CreateControls();
  Layout();
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
}

// A std::thread destroyed while still joinable ends the program, and the worker reads members of
// this object. So it is told to stop and waited for before anything else is released.
VerifyWindow::~VerifyWindow() {
  stop_requested_ = true;
  JoinWorker();
  if (hwnd_) DestroyWindow(hwnd_);
  if (white_) DeleteObject(white_);
}

// Does nothing when no worker was started or it was already joined, so each way out may call it.
void VerifyWindow::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

void VerifyWindow::CreateControls() {
  MakeControl(hwnd_, L"STATIC", "位置の決め方(&M)", SS_LEFT | SS_CENTERIMAGE, kMethodLabel);
  HWND method =
      MakeControl(hwnd_, WC_COMBOBOXW, "", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, kMethod);
  // The labels keep the order they are added in; their index is the method number given to
  // PrepareRun.
  for (const std::string& label : VerifyView::MethodLabels()) {
    SendMessageW(method, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(windows::Widen(label).c_str()));
  }
  SendMessageW(method, CB_SETCURSEL, static_cast<WPARAM>(view_.InitialMethod()), 0);

  MakeControl(hwnd_, L"STATIC", "検証する回数(&K)", SS_LEFT | SS_CENTERIMAGE, kDrawsLabel);
  HWND draws = MakeControl(hwnd_, WC_EDITW, std::to_string(view_.InitialDraws()),
                           ES_NUMBER | ES_RIGHT | WS_TABSTOP, kDraws, WS_EX_CLIENTEDGE);
  // The arrows write their number into the edit. They must do so without thousands separators,
  // because GetDlgItemInt would not read "1,000" as a number.
  HWND updown =
      MakeControl(hwnd_, UPDOWN_CLASSW, "",
                  UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, kDrawsUpDown);
  // The buddy comes first, since the position set below is written into it.
  SendMessageW(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(draws), 0);
  SendMessageW(updown, UDM_SETRANGE32, 1, static_cast<LPARAM>(view_.MostDraws()));
  SendMessageW(updown, UDM_SETPOS32, 0, static_cast<LPARAM>(view_.InitialDraws()));
  MakeControl(hwnd_, L"STATIC", view_.DrawsRangeText(), SS_LEFT | SS_CENTERIMAGE, kDrawsRange);

  MakeControl(hwnd_, L"STATIC", "条件", SS_LEFT | SS_CENTERIMAGE, kConditionsLabel);
  MakeControl(hwnd_, L"STATIC", view_.ConditionsText(), SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX,
              kConditions);

  HWND progress = MakeControl(hwnd_, PROGRESS_CLASSW, "", 0, kProgress);
  SendMessageW(progress, PBM_SETRANGE32, 0, view_.InitialDraws());
  MakeControl(hwnd_, WC_BUTTONW, "実行(&R)", BS_PUSHBUTTON | WS_TABSTOP, kRun);
  MakeControl(hwnd_, WC_BUTTONW, "中止(&T)", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, kStop);
  MakeControl(hwnd_, WC_BUTTONW, "保存(&S)...", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, kSave);
  MakeControl(hwnd_, WC_BUTTONW, "コピー(&C)", BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, kCopy);
  MakeControl(hwnd_, WC_BUTTONW, "閉じる(&X)", BS_PUSHBUTTON | WS_TABSTOP, kClose);
  MakeControl(hwnd_, L"STATIC", "", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, kStatus);
  // The figures scroll when the window is too low for all of them, and can be selected.
  MakeControl(hwnd_, WC_EDITW, "",
              ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP, kSummary,
              WS_EX_CLIENTEDGE);

  // The charts are siblings lying over the tab control, not its children; clipping keeps the tabs
  // from painting over them.
  HWND tabs = MakeControl(hwnd_, WC_TABCONTROLW, "", WS_CLIPSIBLINGS | WS_TABSTOP, kTabs);
  for (const char* label : {kProfitTabLabel, kFrequencyTabLabel}) {
    std::wstring text = windows::Widen(label);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    // The count so far is the next index, so the tabs are appended: 0 is the profit, 1 the
    // frequency. SelectTab and PaintShownChart rely on these numbers.
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(count),
                 reinterpret_cast<LPARAM>(&item));
  }
  profit_chart_ = ChartWindow::Create(hwnd_, kProfitChart, ChartWindow::Kind::kProfit);
  frequency_chart_ = ChartWindow::Create(hwnd_, kFrequencyChart, ChartWindow::Kind::kFrequency);
  // Known before any run; only the profit chart waits for a result.
  frequency_chart_->SetFrequency(view_.Frequency());
  // Reaches only the windows that exist by now, so it follows the last control and the charts.
  SetFontOfTree(hwnd_, UiFont(dpi_));
  SelectTab(0);
}

int VerifyWindow::Px(int pixels) const {
  return win32::Scaled(pixels, dpi_);
}

void VerifyWindow::DpiChanged(int dpi, LPARAM suggested) {
  // Px, the font and the layout all read it, so it is set first.
  dpi_ = dpi;
  SetFontOfTree(hwnd_, UiFont(dpi_), true);
  win32::MoveToSuggested(hwnd_, suggested);
  // The rectangle may keep the size; the controls still take their new measures.
  Layout();
  // A chart whose size did not change would otherwise not be painted again at the new dpi.
  for (ChartWindow* chart : {profit_chart_, frequency_chart_}) {
    InvalidateRect(chart->hwnd(), nullptr, FALSE);
  }
  InvalidateRect(hwnd_, nullptr, TRUE);
}

// Places the controls from top to bottom, carrying `y` along, and gives the rest to the figures
// and the charts. In a client area 760 high at 96 dpi the figures start at 144, so `rest` is 608;
// two fifths are 243, within 60 to 260. The tabs then run from 393 to 752, one margin above the
// bottom.
void VerifyWindow::Layout() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int width = client.right;
  const int height = client.bottom;
  const int margin = Px(kMargin);
  const int row = Px(kRowHeight);
  const int label = Px(kLabelWidth);
  const int button = Px(kButtonWidth);
  const int gap = Px(6);
  const int field = margin + label + gap;
  int y = margin;
  Place(control(kMethodLabel), margin, y, label, row);
  // The height of a combo box includes its dropped list, hence 200 for a row of 22.
  Place(control(kMethod), field, y, Px(340), Px(200));
  y += row + gap;
  Place(control(kDrawsLabel), margin, y, label, row);
  // The arrows at the edit's right end, as wide as a scroll bar at this dpi (an up-down
  // aligning itself keeps one width at every dpi).
  const int arrows = win32::SystemMetricAt(SM_CXVSCROLL, dpi_);
  // The edit and its arrows share 80 pixels: with a scroll bar 17 wide the edit gets 63, and the
  // arrows follow directly.
  Place(control(kDraws), field, y, Px(80) - arrows, row);
  Place(control(kDrawsUpDown), field + Px(80) - arrows, y, arrows, row);
  Place(control(kDrawsRange), field + Px(100), y, Px(200), row);
  y += row + gap;
  Place(control(kConditionsLabel), margin, y, label, row);
  Place(control(kConditions), field, y, width - field - margin, row);
  y += row + Px(8);
  const int buttons = 5 * button + 4 * gap;
  Place(control(kProgress), margin, y + Px(2), width - 3 * margin - buttons, row - Px(4));
  int x = width - margin - buttons;
  for (int id : {kRun, kStop, kSave, kCopy, kClose}) {
    Place(control(id), x, y - Px(1), button, row + Px(3));
    x += button + gap;
  }
  y += row + gap;
  Place(control(kStatus), margin, y, width - 2 * margin, Px(18));
  y += Px(22);
  // The figures above, the charts below, shared as the Qt window's split starts.
  const int rest = std::max(height - y - margin, Px(100));
  const int summary = std::clamp(rest * 2 / 5, Px(60), Px(260));
  Place(control(kSummary), margin, y, width - 2 * margin, summary);
  y += summary + gap;
  // The tabs keep at least 60 pixels, even when they then run below the window's edge.
  RECT tab{margin, y, width - margin, std::max(y + Px(60), height - margin)};
  Place(control(kTabs), tab.left, tab.top, tab.right - tab.left, tab.bottom - tab.top);
  // Starts at zero, so the adjusted rectangle is relative to the tab control; its position is
  // added when the charts are placed. The hidden chart is placed as well, so that switching tabs
  // needs no layout.
  RECT inside{0, 0, tab.right - tab.left, tab.bottom - tab.top};
  SendMessageW(control(kTabs), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&inside));
  for (ChartWindow* chart : {profit_chart_, frequency_chart_}) {
    SetWindowPos(chart->hwnd(), HWND_TOP, tab.left + inside.left, tab.top + inside.top,
                 inside.right - inside.left, inside.bottom - inside.top, SWP_NOACTIVATE);
  }
}

// Setting the selection by message sends no TCN_SELCHANGE, so the handler that calls this is not
// entered again.
void VerifyWindow::SelectTab(int index) {
  SendMessageW(control(kTabs), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  ShowWindow(profit_chart_->hwnd(), index == 0 ? SW_SHOW : SW_HIDE);
  ShowWindow(frequency_chart_->hwnd(), index == 1 ? SW_SHOW : SW_HIDE);
}

// The number of draws from the edit, brought into 1 to MostDraws(), which must be at least 1.
// Whatever had to be changed is written back, so the edit shows what will really be run.
int VerifyWindow::Draws() {
  BOOL ok = FALSE;
  const UINT typed = GetDlgItemInt(hwnd_, kDraws, &ok, FALSE);
  const int draws =
      std::clamp(ok ? static_cast<int>(std::min<UINT>(typed, 1u << 30)) : 1, 1, view_.MostDraws());
  if (!ok || static_cast<int>(typed) != draws) SetDlgItemInt(hwnd_, kDraws, draws, FALSE);
  return draws;
}

// Locks the settings during a run and leaves only the stop button. Whether there is something to
// save or copy is asked of view_, which must therefore be brought up to date before this is
// called.
void VerifyWindow::EnableForRun(bool run) {
  EnableWindow(control(kRun), !run);
  EnableWindow(control(kMethod), !run);
  EnableWindow(control(kDraws), !run);
  EnableWindow(control(kDrawsUpDown), !run);
  EnableWindow(control(kStop), run);
  EnableWindow(control(kSave), !run && view_.HasSteps());
  EnableWindow(control(kCopy), !run && view_.HasSteps());
}

void VerifyWindow::ShowSummary() {
  win32::SetWindowTextUtf8(control(kSummary), WithCrLf(view_.SummaryPlainText()));
}

void VerifyWindow::ShowStatus() {
  win32::SetWindowTextUtf8(control(kStatus), view_.status());
}

void VerifyWindow::Start() {
  // Assigning to a thread that is still joinable would end the program, so a second start during a
  // run is ignored.
  if (running() || !hwnd_) return;
  const int method = static_cast<int>(SendMessageW(control(kMethod), CB_GETCURSEL, 0, 0));
  const std::optional<VerifyParams> prepared = view_.PrepareRun(method, Draws());
  if (!prepared) {
    // Nothing of an earlier run stays beside the refusal.
    profit_chart_->SetResult(VerifyResult{});
    SendMessageW(control(kProgress), PBM_SETPOS, 0, 0);
    EnableForRun(false);
    ShowStatus();
    ShowSummary();
    return;
  }
  const VerifyParams params = *prepared;
  // Cleared before the worker starts; left over from an earlier stop, it would end the new run at
  // once.
  stop_requested_ = false;
  EnableForRun(true);
  // The bar counts in draws, the unit the worker reports in.
  SendMessageW(control(kProgress), PBM_SETRANGE32, 0, params.test_draws);
  SendMessageW(control(kProgress), PBM_SETPOS, 0, 0);
  ShowStatus();
  win32::SetWindowTextUtf8(control(kSummary), kVerifyRunningText);
  // The worker gets copies of the handle and the settings, so it does not depend on members that
  // the window's thread may change.
  HWND window = hwnd_;
  worker_ = std::thread([this, window, params] {
    VerifyResult result = RunVerification(
        view_.table(), params,
        [this, window](int done, int) {
          // Posted, not sent: a send would wait for the window's thread, and that thread may
          // itself be waiting in JoinWorker. The two would then wait for each other for ever.
          PostMessageW(window, kProgressMessage, static_cast<WPARAM>(done), 0);
          return !stop_requested_.load();
        },
        [this] { return stop_requested_.load(); });
    {
      const std::lock_guard<std::mutex> lock(finished_mutex_);
      // Stored before the message is posted, so that Finished finds it there.
      finished_ = std::move(result);
    }
    PostMessageW(window, kFinishedMessage, 0, 0);
  });
}

// Returns at once, before the run has ended. The buttons change only when the finished message
// arrives.
void VerifyWindow::Stop() {
  stop_requested_ = true;
}

void VerifyWindow::Finished() {
  std::optional<VerifyResult> result;
  {
    const std::lock_guard<std::mutex> lock(finished_mutex_);
    // Takes the result and leaves finished_ empty for the next run.
    result.swap(finished_);
  }
  // The worker has posted its last message, so the wait is short. Once it is joined, Start can use
  // worker_ again.
  JoinWorker();
  if (!result) return;
  // First, because the status, the summary and the buttons below are all read from view_.
  view_.Finish(*result);
  ShowStatus();
  ShowSummary();
  profit_chart_->SetResult(*result);
  EnableForRun(false);
}

// Whichever tab is selected decides the chart, so a saved or copied picture shows what the user is
// looking at.
ChartPaint VerifyWindow::PaintShownChart(HDC dc, int width, int height) const {
  const bool frequency = SendMessageW(GetDlgItem(hwnd_, kTabs), TCM_GETCURSEL, 0, 0) == 1;
  return (frequency ? frequency_chart_ : profit_chart_)->PaintInto(dc, width, height);
}

// Painted afresh at a fixed size, so the picture does not depend on the size of the window. Empty
// when the canvas could not be made.
std::optional<std::string> VerifyWindow::ChartPng() const {
  DibCanvas canvas(kVerifyImageWidth, kVerifyImageHeight);
  if (!canvas.ok()) return std::nullopt;
  PaintShownChart(canvas.dc(), canvas.width(), canvas.height());
  return canvas.Png();
}

bool VerifyWindow::SaveTo(const std::string& path) {
  // The picture is handed over as a function and is painted only if view_ calls it.
  const bool saved = view_.SaveTo(path, [this] { return ChartPng(); });
  ShowStatus();
  return saved;
}

void VerifyWindow::Save() {
  if (!view_.result()) return;
  const std::vector<VerifyView::SaveType> types = VerifyView::SaveTypes();
  // The dialog wants pairs of label and pattern, each ended by a null, and one more null after the
  // last pair. The nulls are appended one by one as characters, because a plain string would end
  // at the first.
  std::wstring filter;
  for (const VerifyView::SaveType& type : types) {
    filter += windows::Widen(type.label + " (" + type.pattern + ")");
    filter += L'\0';
    filter += windows::Widen(type.pattern);
    filter += L'\0';
  }
  filter += L'\0';
  wchar_t name[MAX_PATH * 4] = L"";
  const std::wstring title = windows::Widen("検証の結果を保存");
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = hwnd_;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name;
  dialog.nMaxFile = static_cast<DWORD>(std::size(name));
  dialog.lpstrTitle = title.c_str();
  // OFN_NOCHANGEDIR keeps browsing from changing the program's current folder, on which relative
  // paths depend.
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
  if (!GetSaveFileNameW(&dialog)) return;
  std::string path = windows::Narrow(name);
  // A name without a suffix takes the one of the type chosen.
  const std::size_t base = path.find_last_of("/\\");
  // Only the part after the last separator is searched. In C:\a.b\run the dot belongs to the
  // folder, so a suffix is added; run.v2 has a dot of its own and stays as typed.
  if (path.find('.', base == std::string::npos ? 0 : base) == std::string::npos) {
    // The dialog counts its types from 1; a number outside the list falls back to the first type.
    const std::size_t chosen = dialog.nFilterIndex >= 1 && dialog.nFilterIndex <= types.size()
                                   ? dialog.nFilterIndex - 1
                                   : 0;
    path += types[chosen].suffix;
  }
  SaveTo(path);
}

void VerifyWindow::Copy() {
  if (!view_.result() || !OpenClipboard(hwnd_)) return;
  // Also makes this window the clipboard's owner, which must happen before data is set.
  EmptyClipboard();
  const std::wstring text = windows::Widen(WithCrLf(view_.CopyText()));
  // The final null is part of the format: three characters take (3 + 1) * 2 = 8 bytes.
  PutOnClipboard(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  DibCanvas canvas(kVerifyImageWidth, kVerifyImageHeight);
  if (canvas.ok()) {
    PaintShownChart(canvas.dc(), canvas.width(), canvas.height());
    const std::string dib = canvas.PackedDib();
    // Offered beside the text under the same opening, so a program that pastes can take either
    // form.
    PutOnClipboard(CF_DIB, dib.data(), dib.size());
  }
  CloseClipboard();
  view_.SetStatus(kVerifyCopiedText);
  ShowStatus();
}

// False means the window is still open. During a run the first call only stops it, and closing
// takes another call once the result is in. True also when the window is already gone.
bool VerifyWindow::Close() {
  if (!hwnd_) return true;
  if (running()) {
    // Esc stops the run; what it has done is shown and kept.
    Stop();
    return false;
  }
  if (view_.AsksBeforeClosing() && !question_(hwnd_, kVerifyCloseQuestion)) return false;
  DestroyWindow(hwnd_);
  return true;
}

LRESULT VerifyWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      // Layout moves the charts, so a size that arrives before they are made is passed over; the
      // constructor lays everything out afterwards.
      if (profit_chart_) Layout();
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
        case kRun:
          Start();
          return 0;
        case kStop:
          Stop();
          return 0;
        case kSave:
          Save();
          return 0;
        case kCopy:
          Copy();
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
      const auto* notice = reinterpret_cast<const NMHDR*>(lparam);
      if (notice->idFrom == kTabs && notice->code == TCN_SELCHANGE) {
        SelectTab(static_cast<int>(SendMessageW(control(kTabs), TCM_GETCURSEL, 0, 0)));
      }
      break;
    }
    // A read-only edit sends this message as the labels do, so the sender is checked before the
    // white brush is given.
    case WM_CTLCOLORSTATIC:
      // The figures are read as on paper, not greyed as a read-only edit is.
      if (reinterpret_cast<HWND>(lparam) == control(kSummary)) {
        SetBkColor(reinterpret_cast<HDC>(wparam), RGB(0xff, 0xff, 0xff));
        return reinterpret_cast<LRESULT>(white_);
      }
      break;
    // Runs on the window's thread, where the bar may be touched; wparam holds the draws done.
    case kProgressMessage:
      SendMessageW(control(kProgress), PBM_SETPOS, wparam, 0);
      return 0;
    case kFinishedMessage:
      Finished();
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_DESTROY:
      // The worker posts to this window and uses this object, so it is stopped and joined before
      // the handle is given up.
      stop_requested_ = true;
      JoinWorker();
      Detach();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void InstallWin32VerifyWindow() {
  SetFrontEndWindow(kCmdVerify, [](CTallyrollDlg& main) {
    // The settings are read from the main window each time the command is chosen. The window is a
    // local and lasts until RunModal returns.
    VerifyWindow window(main.draws(), CurrentVerifyParams(main),
                        WorkFolder() + "/" + kVerifyLogName, GetActiveWindow());
    window.RunModal();
  });
}

}  // namespace tallyroll
