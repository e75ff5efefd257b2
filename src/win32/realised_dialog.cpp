/*
 * Keeps a Win32 window and a dialog model in step in both directions. Messages enter through
 * Procedure, pass Handle, OnCommand or OnNotify, and mostly become model calls inside Act, which
 * then has the registered windows copy model state back through Sync; typed text and list
 * scrolling go to the model directly. A sync counter mutes the notifications that those copies
 * raise. Pages are nested objects owned by their host: they stay out of the window list and are
 * synced by the host. The constructor creates and binds the hidden window, and Open must follow
 * before it shows. The counters and the list are unguarded statics, so one thread must make the
 * calls.
 */
#include "win32/realised_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <map>
#include <stdexcept>

#include "app/guide_pages.h"
#include "platform/dialog.h"
#include "platform/windows/wide.h"
#include "res/menu_commands.h"
#include "res/templates.h"
#include "win32/dpi.h"
#include "win32/main_menu.h"
#include "win32/window_text.h"

namespace tallyroll::win32 {
namespace {

// Procedure and number together identify a subclass, so installing and removing it must use the
// same pair.
constexpr UINT_PTR kListSubclass = 1;
// A screen of another density: the system scales the dialog and its font, then the window
// takes its own measures again (posted, so that it runs after the system's scaling).
constexpr UINT kDpiChangedAfterParent = 0x02E3;
// The widest a tool tip grows before it wraps, at 96 dpi.
constexpr int kToolTipWidth = 480;
constexpr UINT kRemeasure = WM_APP + 10;
// The share of the screen a resizable window takes when it first opens.
constexpr double kFirstScreenShare = 0.85;
constexpr int kStatusBarId = 0xE801;

// Top-level windows in order of creation, which ActiveWindow relies on when it searches from the
// back. The pointers are not owned: the constructor adds them and the destructor takes them out.
std::vector<RealisedDialog*>& Windows() {
  static std::vector<RealisedDialog*> windows;
  return windows;
}

// A depth, not a flag: an action may run a modal dialog whose own actions nest inside it, and the
// outer one is still running when the inner one ends.
int& ActDepth() {
  static int depth = 0;
  return depth;
}

// A depth because syncs nest: a host's Sync calls Sync on its pages, and the end of a page's sync
// must not unmute the host's.
int& SyncDepth() {
  static int depth = 0;
  return depth;
}

// Raises the sync depth for the length of a block, early returns and exceptions included. A copy
// would lower the depth twice for one raise, hence no copying.
class SyncScope {
 public:
  SyncScope() { ++SyncDepth(); }
  ~SyncScope() { --SyncDepth(); }
  SyncScope(const SyncScope&) = delete;
  SyncScope& operator=(const SyncScope&) = delete;
};

// The lists' font: the dialog font's size in a face whose ASCII is half a kanji wide, so that
// framed rows line up. One per size: a window moved to a screen of another density gets its own.
HFONT MonospaceFont(HFONT dialog_font) {
  // The fonts are kept in this map and shared by the lists that use them, so no window may delete
  // the one it was given.
  static std::map<LONG, HFONT> fonts;
  LOGFONTW spec{};
  // Without a readable dialog font the height falls back to -12; a negative height counts the
  // characters themselves, not the line cell.
  if (!dialog_font || !GetObjectW(dialog_font, sizeof spec, &spec)) spec.lfHeight = -12;
  HFONT& font = fonts[spec.lfHeight];
  // Created on the first request for a height. If creation fails the entry stays null and the next
  // call tries again.
  if (!font) {
    spec.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    spec.lfQuality = DEFAULT_QUALITY;
    wcsncpy(spec.lfFaceName, kMonospaceFontName, LF_FACESIZE - 1);
    font = CreateFontIndirectW(&spec);
  }
  return font;
}

bool IsButtonKind(ControlKind kind) {
  return kind == ControlKind::kButton || kind == ControlKind::kCheckBox ||
         kind == ControlKind::kPushCheck || kind == ControlKind::kRadio;
}

// The child's rectangle in the parent's client coordinates, the system that SetWindowPos expects
// for a child window. Passing two points lets the RECT be converted as its two corners.
RECT ChildRect(HWND child, HWND parent) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The primary screen without the taskbar. The 1024 by 768 default stands if the system gives no
// answer.
RECT WorkArea() {
  RECT area{0, 0, 1024, 768};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

}  // namespace

RealisedDialog::RealisedDialog(Dialog& dialog, Mode mode, HWND owner, RealisedDialog* host)
    : dialog_(dialog), mode_(mode), host_(host) {
  const DialogTemplate& tpl = dialog.templ();
  // Needed before the window is created: Bind runs inside the creation call and reads the plan to
  // decide on a status bar.
  plan_ = PlanFor(tpl.id);
  // Pages and modeless windows keep their own frame whatever the plan says; a modal dialog becomes
  // resizable when it has a stretch plan.
  const DialogFrame frame = mode == Mode::kPage       ? DialogFrame::kPage
                            : mode == Mode::kModeless ? DialogFrame::kModeless
                            : plan_.empty()           ? DialogFrame::kModal
                                                      : DialogFrame::kResizable;
  template_memory_ = BuildDialogTemplate(tpl, frame);
  HWND parent = mode == Mode::kPage && host ? host->hwnd_ : owner;
  // The result is not taken here because Procedure stores the handle in hwnd_ during
  // WM_INITDIALOG, before this call returns.
  CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                             reinterpret_cast<LPCDLGTEMPLATEW>(template_memory_.data()), parent,
                             Procedure, reinterpret_cast<LPARAM>(this));
  if (!hwnd_) {
    throw std::runtime_error("the window of dialog " + std::to_string(tpl.id) +
                             " cannot be created: " + windows::ErrorText(GetLastError()));
  }
  if (mode != Mode::kPage) Windows().push_back(this);
}

// The order matters. The flag first makes the procedures ignore messages raised by the teardown.
// Pages go before the window, since destroying the parent would destroy their windows under them.
// The menu goes with its window, but the accelerator table belongs to no window and is freed by
// hand.
RealisedDialog::~RealisedDialog() {
  destroying_ = true;
  auto& windows = Windows();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
  pages_.clear();
  SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
  DestroyWindow(hwnd_);
  if (accelerators_) DestroyAcceleratorTable(accelerators_);
}

// WM_INITDIALOG brings the object's pointer, which is kept in DWLP_USER for later messages.
// Messages that arrive before it, or after the destructor has cleared the slot, find null and get
// the default handling.
INT_PTR CALLBACK RealisedDialog::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<RealisedDialog*>(lparam);
    SetWindowLongPtrW(hwnd, DWLP_USER, lparam);
    self->hwnd_ = hwnd;
    self->Bind();
    return TRUE;
  }
  auto* self = reinterpret_cast<RealisedDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  if (!self || self->destroying_) return FALSE;
  return self->Handle(message, wparam, lparam);
}

void RealisedDialog::Bind() {
  const DialogTemplate& tpl = dialog_.templ();
  // Four horizontal and eight vertical dialog units make one base unit of the font, so the mapped
  // right and bottom are the base units in pixels: a font with base units of 8 by 16 turns 0, 0,
  // 4, 8 into 0, 0, 8, 16. The floor of 1 keeps the scale from being zero.
  RECT units{0, 0, 4, 8};
  MapDialogRect(hwnd_, &units);
  scale_ = DialogScale{std::max<int>(1, units.right), std::max<int>(1, units.bottom)};
  template_size_ = scale_.Size(tpl.width, tpl.height);
  // The controls were created in template order, the dialog's controls too.
  std::vector<HWND> windows;
  // Walks the siblings from the top of the Z order. This must come before the status bar is
  // created and before tabs and group boxes are sent to the bottom, as either would break the
  // match with the template's order.
  for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    windows.push_back(child);
  }
  const auto& models = dialog_.controls();
  const HFONT ui = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
  // Models, template entries and windows are paired by position alone; the shortest of the three
  // lists ends the pairing.
  for (std::size_t i = 0; i < tpl.controls.size() && i < models.size() && i < windows.size(); ++i) {
    BoundControl c;
    c.model = models[i].get();
    c.tpl = &tpl.controls[i];
    c.hwnd = windows[i];
    if (c.tpl->monospace)
      SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(MonospaceFont(ui)), FALSE);
    if (c.tpl->kind == ControlKind::kListBox) {
      // The list hands its messages to the object that bound it, so a list on a page reports to
      // the page, not to the host.
      SetWindowSubclass(c.hwnd, ListProcedure, kListSubclass, reinterpret_cast<DWORD_PTR>(this));
    }
    // An edit has no caption to underline a key in; its key is given to the label before it in the
    // next loop.
    if (c.tpl->kind != ControlKind::kEdit) c.mnemonic = ControlMnemonic(tpl.id, c.tpl->id);
    controls_.push_back(std::move(c));
  }
  // A label just before an edit names it: Alt and the edit's key move the focus there, to the
  // next control after the label.
  for (std::size_t i = 0; i + 1 < controls_.size(); ++i) {
    BoundControl& label = controls_[i];
    const BoundControl& edit = controls_[i + 1];
    if (label.tpl->kind != ControlKind::kStatic || edit.tpl->kind != ControlKind::kEdit) continue;
    label.mnemonic = ControlMnemonic(tpl.id, edit.tpl->id);
  }
  for (BoundControl& c : controls_) {
    if (c.mnemonic != 0 && c.tpl->kind == ControlKind::kStatic) {
      // With SS_NOPREFIX set, an ampersand would be drawn as it is; clearing it lets the label
      // underline its key. Labels without a key keep their style.
      SetWindowLongW(c.hwnd, GWL_STYLE, GetWindowLongW(c.hwnd, GWL_STYLE) & ~SS_NOPREFIX);
    }
  }
  AddToolTips();
  for (BoundControl& c : controls_) {
    switch (c.tpl->kind) {
      case ControlKind::kSpin:
        // Done after the binding loop because the buddy may stand later in the template than its
        // spin. A spin whose buddy is not found stays unattached.
        if (BoundControl* buddy = Find(c.tpl->buddy)) {
          SendMessageW(c.hwnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy->hwnd), 0);
        }
        break;
      case ControlKind::kTab:
      case ControlKind::kGroupBox:
        // A frame never covers the controls placed on it.
        SetWindowPos(c.hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        break;
      default:
        break;
    }
  }
  if (mode_ != Mode::kPage) {
    // The program's icon in the title bar and the task switcher, where the program has one.
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const auto& [which, metric] :
         {std::pair{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}}) {
      // Each icon is loaded at the size the window's own screen density asks for, so the system
      // need not stretch it. LR_SHARED leaves the icon to the system: it must not be destroyed
      // here.
      const int side = win32::SystemMetricAt(metric, win32::DpiOf(hwnd_));
      if (HANDLE icon = LoadImageW(instance, MAKEINTRESOURCEW(kProgramIconResource), IMAGE_ICON,
                                   side, side, LR_SHARED)) {
        SendMessageW(hwnd_, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
      }
    }
  }
  if (mode_ != Mode::kPage && tpl.menu != 0 && tpl.menu == MainMenu().id) {
    menu_ = BuildMenuBar(MainMenu());
    SetMenu(hwnd_, menu_);
    accelerators_ = BuildMenuAccelerators();
    AddAboutToSystemMenu(hwnd_);
    // The status bar is given no size because it fits itself to the bottom of its parent when it
    // receives WM_SIZE.
    if (!plan_.empty()) {
      status_ =
          CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0,
                          0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBarId)),
                          GetModuleHandleW(nullptr), nullptr);
      SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(ui), FALSE);
    }
  }
}

// Goes from cause to effect: base units, then fonts, then the status bar, and the layout last,
// since Relayout uses the scale, the template size and the status bar's height.
void RealisedDialog::Remeasure() {
  const DialogTemplate& tpl = dialog_.templ();
  RECT units{0, 0, 4, 8};
  MapDialogRect(hwnd_, &units);
  scale_ = DialogScale{std::max<int>(1, units.right), std::max<int>(1, units.bottom)};
  template_size_ = scale_.Size(tpl.width, tpl.height);
  const HFONT ui = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
  for (BoundControl& c : controls_) {
    if (c.tpl->monospace) {
      SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(MonospaceFont(ui)), TRUE);
    }
  }
  if (status_) {
    SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(ui), TRUE);
    SendMessageW(status_, WM_SIZE, 0, 0);
  }
  if (tooltips_) {
    SendMessageW(tooltips_, TTM_SETMAXTIPWIDTH, 0,
                 win32::Scaled(kToolTipWidth, win32::DpiOf(hwnd_)));
  }
  Relayout();
}

void RealisedDialog::AddToolTips() {
  const int template_id = dialog_.template_id();
  for (const BoundControl& c : controls_) {
    // Controls numbered zero or below get no tip. ControlToolTip must return a string, empty where
    // there is no tip, because its first character is read at once.
    const char* tip = c.tpl->id > 0 ? ControlToolTip(template_id, c.tpl->id) : "";
    if (!*tip) continue;
    // Created at the first tip found, so a dialog without tips has no tool tip window. If creation
    // fails, the dialog goes on without tips.
    if (!tooltips_) {
      // Owned by the dialog, so it goes with it.
      tooltips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                  WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
      if (!tooltips_) return;
      SendMessageW(tooltips_, TTM_SETMAXTIPWIDTH, 0,
                   win32::Scaled(kToolTipWidth, win32::DpiOf(hwnd_)));
    }
    std::wstring text = windows::Widen(tip);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // The tool is named by its window handle, and the tool tip watches that window's mouse
    // messages itself, so the dialog need not relay them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(c.hwnd);
    tool.lpszText = text.data();
    SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// FALSE passes a message on to the default dialog handling, TRUE ends it here. Asking the root
// lets a page fall silent as soon as the dialog hosting it is being torn down.
INT_PTR RealisedDialog::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  if (Root().destroying_) return FALSE;
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HWND>(lparam));
      return TRUE;
    case WM_NOTIFY:
      // A dialog procedure's return value does not reach the sender of a notification; the answer
      // has to be put in DWLP_MSGRESULT. TRUE there stops an up-down control from moving by
      // itself.
      if (OnNotify(*reinterpret_cast<const NMHDR*>(lparam))) {
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, TRUE);
        return TRUE;
      }
      return FALSE;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of a system command for itself, so they are masked off.
      // The About command must therefore have those bits clear to match.
      if ((wparam & 0xFFF0) == kSysCmdAbout) {
        Act([](Dialog& d) { d.SysCommand(kSysCmdAbout); });
        return TRUE;
      }
      return FALSE;
    // Answered with TRUE in every mode, as the default handling would turn the close into a Cancel
    // command.
    case WM_CLOSE:
      // The window goes when its dialog has ended; the close box only asks the dialog.
      if (mode_ == Mode::kModal && dialog_.window_enabled()) {
        Act([](Dialog& d) { d.PressClose(); });
      }
      return TRUE;
    // The status bar refits itself first because Relayout subtracts its height from the client
    // area.
    case WM_SIZE:
      if (status_) SendMessageW(status_, WM_SIZE, 0, 0);
      Relayout();
      return FALSE;
    case WM_GETMINMAXINFO:
      MinimumSize(*reinterpret_cast<MINMAXINFO*>(lparam));
      return TRUE;
    // Sent when a drag of the frame ends. Maximizing does not send it; that state is picked up by
    // the StorePlacement call in Sync when the dialog ends.
    case WM_EXITSIZEMOVE:
      StorePlacement();
      return FALSE;
    case win32::kDpiChangedMessage:
    case kDpiChangedAfterParent:
      PostMessageW(hwnd_, kRemeasure, 0, 0);
      return FALSE;
    case kRemeasure:
      Remeasure();
      return TRUE;
    case WM_HELP:
      // The main window's F1 is its menu's ヘルプ; every other dialog opens its own guide page.
      if (mode_ == Mode::kModal && !menu_) {
        dialog_.prompter().ShowGuide(GuidePageOf(dialog_.template_id()));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

void RealisedDialog::OnCommand(int id, int code, HWND from) {
  // Without a control window the code tells the source: 0 for a menu, 1 for an accelerator.
  if (!from) {
    // The menu, an accelerator, or Enter and Esc where no button of that number stands.
    if (code != 0 && code != 1) return;
    if (id == IDOK) {
      Enter();
    } else if (id == IDCANCEL) {
      Escape();
    } else if (mode_ != Mode::kPage) {
      Act([id](Dialog& d) { d.Command(id); });
    }
    return;
  }
  BoundControl* c = FindWindow(from);
  if (!c) return;
  const int control = c->model->id();
  if (IsButtonKind(c->tpl->kind)) {
    if (code != BN_CLICKED) return;
    // Enter on OK leaves the focus in the edit: its text counts first.
    if (control == IDOK) Enter();
    // Enter leaves the press itself to this line, since it finds a bound OK button. If applying
    // the edit's text has already ended the dialog, the click is dropped.
    if (control != IDOK || !dialog_.ended()) Act([control](Dialog& d) { d.UserClick(control); });
    return;
  }
  if (c->tpl->kind == ControlKind::kListBox) {
    if (code == LBN_SELCHANGE) {
      const std::vector<int> rows =
          SelectedRows(c->hwnd, static_cast<ListBoxControl*>(c->model)->multi());
      // The sync at the end of Act passes this flag to SyncControl, so it must stay set until Act
      // has returned.
      user_selecting_ = true;
      Act([control, rows](Dialog& d) { d.UserSelect(control, rows); });
      user_selecting_ = false;
    } else if (code == LBN_DBLCLK) {
      Act([control](Dialog& d) { d.UserDoubleClick(control); });
    }
    return;
  }
  if (c->tpl->kind == ControlKind::kEdit) {
    // Typing reaches the model at once but outside Act, so no window is synced for a keystroke.
    // UserSetText follows when the focus leaves or Enter is pressed.
    if (code == EN_CHANGE && !Syncing()) {
      c->text_applied = false;
      c->model->SetText(WindowText(c->hwnd));
    } else if (code == EN_KILLFOCUS && !Syncing()) {
      // Text that Enter has applied is not applied again on leaving. Type 12 and press Enter:
      // UserSetText runs and the flag is set; leaving then skips the call and clears the flag, so
      // the next leave applies again.
      if (!c->text_applied) {
        const std::string text = WindowText(c->hwnd);
        Act([control, text](Dialog& d) { d.UserSetText(control, text); });
      }
      c->text_applied = false;
    }
  }
}

bool RealisedDialog::OnNotify(const NMHDR& header) {
  if (Syncing()) return false;
  const int id = static_cast<int>(header.idFrom);
  if (header.code == UDN_DELTAPOS) {
    const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
    // The model moves the position; the control shows it at the next sync.
    if (change.iDelta != 0) {
      // Just the direction counts: an accelerated change of -5 reaches the model as one step of
      // -1.
      const int delta = change.iDelta > 0 ? 1 : -1;
      Act([id, delta](Dialog& d) { d.UserSpin(id, delta); });
    }
    return true;
  }
  if (header.code == TCN_SELCHANGE) {
    // The control answers -1 when no tab is selected, which is no choice to report.
    const int index = static_cast<int>(SendMessageW(header.hwndFrom, TCM_GETCURSEL, 0, 0));
    if (index >= 0) Act([id, index](Dialog& d) { d.UserSelectTab(id, index); });
  }
  return false;
}

void RealisedDialog::Enter() {
  if (mode_ != Mode::kModal || !dialog_.window_enabled()) return;
  // Enter applies an edit's value as leaving it does; it presses OK only in a dialog that has
  // an OK button. The main window has none: Enter there never ends the program.
  RealisedDialog* owner = this;
  BoundControl* edit = FocusedEdit(&owner);
  if (edit && !edit->text_applied) {
    // Marked before the action runs: if the action moves the focus, for instance by opening a
    // window, the edit's EN_KILLFOCUS must not apply the same text a second time.
    edit->text_applied = true;
    const int id = edit->model->id();
    const std::string text = WindowText(edit->hwnd);
    // Run on the object that holds the edit, since an edit on a page is known by its number to the
    // page's dialog, not to this one.
    owner->Act([id, text](Dialog& d) { d.UserSetText(id, text); });
  }
  // For an OK that the model has but no bound control shows. Where the button is bound, OnCommand
  // does the click after this call, and pressing here too would count twice.
  if (!Find(IDOK) && dialog_.Find(kIdOk) && !dialog_.ended()) {
    Act([](Dialog& d) { d.PressOk(); });
  }
}

void RealisedDialog::Escape() {
  if (mode_ == Mode::kModal && dialog_.window_enabled()) Act([](Dialog& d) { d.PressCancel(); });
}

// Looks here first, then down through the pages. On success `owner` is set to the object that
// holds the edit; when null is returned it is left as it was.
BoundControl* RealisedDialog::FocusedEdit(RealisedDialog** owner) {
  HWND focus = GetFocus();
  if (!focus) return nullptr;
  if (BoundControl* c = FindWindow(focus); c && c->tpl->kind == ControlKind::kEdit) {
    *owner = this;
    return c;
  }
  for (auto& page : pages_) {
    if (BoundControl* c = page->FocusedEdit(owner)) return c;
  }
  return nullptr;
}

// Numbers of zero or below are refused because they do not single out a control. The pointer stays
// good for the object's life, as controls_ is filled in Bind and not changed afterwards.
BoundControl* RealisedDialog::Find(int id) {
  if (id <= 0) return nullptr;
  for (BoundControl& c : controls_) {
    if (c.model->id() == id) return &c;
  }
  return nullptr;
}

BoundControl* RealisedDialog::FindWindow(HWND control) {
  for (BoundControl& c : controls_) {
    if (c.hwnd == control) return &c;
  }
  return nullptr;
}

// Own controls come before those of the pages, so where a number occurs in both, this window's
// control wins.
HWND RealisedDialog::ControlWindow(int id) const {
  for (const BoundControl& c : controls_) {
    if (c.model->id() == id) return c.hwnd;
  }
  for (const auto& page : pages_) {
    if (HWND found = page->ControlWindow(id)) return found;
  }
  return nullptr;
}

// Compares addresses, not template numbers, so two pages built from one template are told apart.
// Pages within pages are searched too.
RealisedDialog* RealisedDialog::PageOf(const Dialog& page) const {
  for (const auto& p : pages_) {
    if (&p->dialog_ == &page) return p.get();
    if (RealisedDialog* inner = p->PageOf(page)) return inner;
  }
  return nullptr;
}

RealisedDialog& RealisedDialog::Root() {
  RealisedDialog* root = this;
  while (root->host_) root = root->host_;
  return *root;
}

// The list handles the message first, so that the top row read afterwards is the one it scrolled
// to. Mouse moves are included because dragging a selection past the edge scrolls as well.
LRESULT CALLBACK RealisedDialog::ListProcedure(HWND hwnd, UINT message, WPARAM wparam,
                                               LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  const LRESULT result = DefSubclassProc(hwnd, message, wparam, lparam);
  switch (message) {
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
      auto* self = reinterpret_cast<RealisedDialog*>(data);
      if (!self->destroying_) {
        if (BoundControl* c = self->FindWindow(hwnd)) self->ListScrolled(*c);
      }
      break;
    }
    // The last message a window gets, and so the latest point to take the subclass off.
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, ListProcedure, kListSubclass);
      break;
    default:
      break;
  }
  return result;
}

void RealisedDialog::ListScrolled(BoundControl& c) {
  if (Syncing()) return;
  const int top = static_cast<int>(SendMessageW(c.hwnd, LB_GETTOPINDEX, 0, 0));
  auto& list = *static_cast<ListBoxControl*>(c.model);
  // Many of the watched messages scroll nothing, such as a plain mouse move; they end here.
  if (top == list.top_index()) return;
  // The user scrolled: the model learns its new first row without a notification.
  list.SetTopIndex(top);
  // The window already stands at this row, so it is noted as applied along with the model's value.
  c.applied_top = top;
  // Lists that scroll together keep one row on one line.
  for (const std::vector<int>& group : ScrollGroupsFor(dialog_.template_id())) {
    if (std::find(group.begin(), group.end(), list.id()) == group.end()) continue;
    for (int other : group) {
      BoundControl* o = other == list.id() ? nullptr : Find(other);
      if (!o) continue;
      // The scroll groups must name list boxes and nothing else, as the cast is not checked.
      auto& other_list = *static_cast<ListBoxControl*>(o->model);
      // A list too short to have this row stays where it is: with 20 rows it does not follow to
      // row 30.
      if (top >= other_list.count()) continue;
      // While this is held, ListScrolled returns at once, so the lists of a group cannot set one
      // another off in turn.
      SyncScope scope;
      SendMessageW(o->hwnd, LB_SETTOPINDEX, top, 0);
      other_list.SetTopIndex(top);
      o->applied_top = top;
    }
  }
}

// Runs at each sync and creates just the pages that are still missing. Pages match children by
// index, so new children must be added at the end and the existing ones must keep their order.
void RealisedDialog::BuildPages() {
  const auto& children = dialog_.children();
  for (std::size_t i = pages_.size(); i < children.size(); ++i) {
    auto page = std::make_unique<RealisedDialog>(*children[i].dialog, Mode::kPage, nullptr, this);
    page->host_control_ = children[i].host_control;
    // Raised above its siblings, or the tab control it lies on would cover it.
    SetWindowPos(page->hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pages_.push_back(std::move(page));
    PlacePage(*pages_.back());
  }
}

void RealisedDialog::PlacePage(RealisedDialog& page) {
  // A page lies in its tab control's panel, under the tabs; one that grows takes what its tab
  // control grew by.
  RECT at{0, 0, 0, 0};
  PlanSize size = page.template_size_;
  // A page whose host control is not found stays at the top left in its template size.
  if (BoundControl* host = Find(page.host_control_)) {
    RECT tab = ChildRect(host->hwnd, hwnd_);
    at = tab;
    if (host->tpl->kind == ControlKind::kTab) {
      SendMessageW(host->hwnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&at));
    }
    if (!page.plan_.empty()) {
      // The growth is measured against the tab's template size: a tab planned 400 wide that is now
      // 520 adds 120, so a page of 380 becomes 500. A tab that has shrunk adds 0, so the page does
      // not go below its own template size.
      const PlanRect was =
          scale_.Rect(host->tpl->x, host->tpl->y, host->tpl->width, host->tpl->height);
      size.width += std::max<int>(0, (tab.right - tab.left) - was.width);
      size.height += std::max<int>(0, (tab.bottom - tab.top) - was.height);
    }
  }
  const RECT now = ChildRect(page.hwnd_, hwnd_);
  // Called at each sync, so an unchanged page is left alone and spared a resize and a repaint.
  if (now.left != at.left || now.top != at.top || now.right - now.left != size.width ||
      now.bottom - now.top != size.height) {
    SetWindowPos(page.hwnd_, nullptr, at.left, at.top, size.width, size.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

int RealisedDialog::StatusHeight() const {
  if (!status_) return 0;
  RECT r{};
  GetWindowRect(status_, &r);
  return r.bottom - r.top;
}

void RealisedDialog::Relayout() {
  if (controls_.empty()) return;
  if (!plan_.empty()) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    // What the window has beyond its template: a client area of 1000 by 700 with a status bar of
    // 22 and a template of 800 by 500 gives 200 by 178. It is negative when the window is smaller
    // than the template.
    const PlanSize extra{client.right - template_size_.width,
                         client.bottom - StatusHeight() - template_size_.height};
    HDWP moves = BeginDeferWindowPos(static_cast<int>(controls_.size()));
    for (BoundControl& c : controls_) {
      const PlanRect r = StretchedRect(plan_, scale_, *c.tpl, extra);
      const RECT now = ChildRect(c.hwnd, hwnd_);
      if (now.left == r.x && now.top == r.y && now.right - now.left == r.width &&
          now.bottom - now.top == r.height) {
        continue;
      }
      if (moves) {
        // The call may return a different handle, which must replace the old one. Null means the
        // batch is gone, and it may then be neither extended nor ended.
        moves = DeferWindowPos(moves, c.hwnd, nullptr, r.x, r.y, r.width, r.height,
                               SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
    if (moves) EndDeferWindowPos(moves);
  }
  // After the controls, because a page takes its place from where its tab control now stands.
  for (auto& page : pages_) PlacePage(*page);
}

// Works out the smallest client area and adds the frame, since the system wants the size of the
// whole window. A template of 800 by 500 that can give up 300 by 200, with a status bar of 22,
// leaves a client area of 500 by 322.
void RealisedDialog::MinimumSize(MINMAXINFO& info) const {
  if (mode_ != Mode::kModal || plan_.empty() || controls_.empty()) return;
  const PlanSize shrink = ShrinkableSize(plan_, scale_);
  RECT r{0, 0, template_size_.width - shrink.width,
         template_size_.height - shrink.height + StatusHeight()};
  AdjustWindowRectEx(&r, GetWindowLongW(hwnd_, GWL_STYLE), menu_ != nullptr,
                     GetWindowLongW(hwnd_, GWL_EXSTYLE));
  info.ptMinTrackSize.x = r.right - r.left;
  info.ptMinTrackSize.y = r.bottom - r.top;
}

void RealisedDialog::Open() {
  if (!open_ && mode_ != Mode::kPage) {
    const RECT area = WorkArea();
    const DWORD style = GetWindowLongW(hwnd_, GWL_STYLE);
    const DWORD ex_style = GetWindowLongW(hwnd_, GWL_EXSTYLE);
    RECT frame{};
    GetWindowRect(hwnd_, &frame);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const WindowPlacement& place = dialog_.placement();
    const bool resizable = !plan_.empty() && mode_ == Mode::kModal;
    if (resizable) {
      // A stored placement holds the client size, status bar included, so the frame is added here
      // just as StorePlacement subtracts it.
      RECT r{0, 0, place.valid() ? place.width : template_size_.width,
             place.valid() ? place.height : template_size_.height + StatusHeight()};
      AdjustWindowRectEx(&r, style, menu_ != nullptr, ex_style);
      width = r.right - r.left;
      height = r.bottom - r.top;
      // On a work area of 1920 by 1040 this asks for about 1632 by 884, unless the template needs
      // more.
      if (!place.valid()) {
        // A large screen gives the lists most of its room, not the template's few rows.
        width = std::max<int>(width, (area.right - area.left) * kFirstScreenShare);
        height = std::max<int>(height, (area.bottom - area.top) * kFirstScreenShare);
      }
    }
    width = std::min<int>(width, area.right - area.left);
    height = std::min<int>(height, area.bottom - area.top);
    // Dialogs open centred over the window they open over, else on the screen; a window with
    // a place of its own goes back there.
    RECT over = area;
    HWND owner = GetWindow(hwnd_, GW_OWNER);
    if (owner && IsWindowVisible(owner) && !resizable) GetWindowRect(owner, &over);
    // Half of what the width leaves over goes to each side: over a window from 100 to 900, a
    // dialog 400 wide starts at 300.
    int x = (over.left + over.right - width) / 2, y = (over.top + over.bottom - height) / 2;
    if (resizable && place.valid()) {
      x = place.x;
      y = place.y;
    }
    // Brings a stored place back onto the screen: x 3000 for a window 800 wide on an area from 0
    // to 1920 becomes 1120. The inner maximum keeps the upper bound from falling below the lower
    // one, which std::clamp requires.
    x = std::clamp<int>(x, area.left, std::max<int>(area.left, area.right - width));
    y = std::clamp<int>(y, area.top, std::max<int>(area.top, area.bottom - height));
    SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // Set before the sync, because Sync shows the window just when this is true.
    open_ = true;
    Sync();
    // Maximized after it has its normal size and place, so that restoring the window returns it
    // there.
    if (resizable && place.valid() && place.maximized) ShowWindow(hwnd_, SW_MAXIMIZE);
    if (mode_ == Mode::kModal) SetForegroundWindow(hwnd_);
    return;
  }
  open_ = true;
  Sync();
}

void RealisedDialog::StorePlacement() {
  if (!open_ || plan_.empty() || mode_ != Mode::kModal || !IsWindowVisible(hwnd_)) return;
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  if (!GetWindowPlacement(hwnd_, &wp)) return;
  // The place is the frame's top left, the size the client area's.
  RECT frame{0, 0, 0, 0};
  // An empty client rectangle grown by the frame gives the frame's own thickness: if it comes out
  // from -8 to 8, a window 816 wide has a client width of 800.
  AdjustWindowRectEx(&frame, GetWindowLongW(hwnd_, GWL_STYLE), menu_ != nullptr,
                     GetWindowLongW(hwnd_, GWL_EXSTYLE));
  const RECT& normal = wp.rcNormalPosition;
  WindowPlacement place;
  place.x = normal.left;
  place.y = normal.top;
  place.width = (normal.right - normal.left) - (frame.right - frame.left);
  place.height = (normal.bottom - normal.top) - (frame.bottom - frame.top);
  // Stored beside the normal rectangle, which the system keeps while the window is maximized; the
  // next Open can thus restore both.
  place.maximized = IsZoomed(hwnd_) != FALSE;
  dialog_.SetPlacement(place);
}

// Counts the blockers, so that with two windows open over this one, closing one does not enable
// it. A call with true needs its matching call with false.
void RealisedDialog::Block(bool blocked) {
  blocked_ += blocked ? 1 : -1;
  Sync();
}

void RealisedDialog::ShowOutcome(const std::string& text) {
  if (!status_) return;
  // One line: the first line of the message.
  outcome_ = text.substr(0, text.find_first_of("\r\n"));
  Sync();
}

void RealisedDialog::Sync() {
  if (destroying_ || !hwnd_) return;
  // Held to the end of the sync: the writes below make controls send change notifications, and Act
  // and the edit handling ignore them while it stands.
  SyncScope scope;
  // The place is taken while the window still stands there.
  if (dialog_.ended()) StorePlacement();
  // First, so that a page the dialog has gained since the last sync is created and then filled in
  // the same pass.
  BuildPages();
  for (BoundControl& c : controls_) SyncControl(c, user_selecting_);
  for (auto& page : pages_) {
    PlacePage(*page);
    const bool shown = page->dialog_.shown();
    // Visibility and enabling are touched on a difference alone, which avoids needless messages
    // and redrawing.
    if ((IsWindowVisible(page->hwnd_) != FALSE) != shown) {
      ShowWindow(page->hwnd_, shown ? SW_SHOWNA : SW_HIDE);
    }
    if ((IsWindowEnabled(page->hwnd_) != FALSE) != page->dialog_.window_enabled()) {
      EnableWindow(page->hwnd_, page->dialog_.window_enabled());
    }
    page->Sync();
  }
  // The status bar, the blocking and the showing of the frame belong to top-level windows; a
  // page's visibility was set by its host.
  if (mode_ == Mode::kPage) return;
  if (status_) {
    std::string text = dialog_.StatusText();
    if (!outcome_.empty()) text += "    " + outcome_;
    const std::wstring wide = windows::Widen(text);
    wchar_t shown[512] = L"";
    // SB_GETTEXTW takes no buffer size, so the length is asked first. A text too long for the
    // buffer leaves `shown` empty and is simply written again.
    if (LOWORD(SendMessageW(status_, SB_GETTEXTLENGTHW, 0, 0)) < std::size(shown)) {
      SendMessageW(status_, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(shown));
    }
    if (wide != shown)
      SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
  // Message boxes enable their owner again when they close: the state is checked every time.
  const bool enabled = dialog_.window_enabled() && blocked_ == 0;
  if ((IsWindowEnabled(hwnd_) != FALSE) != enabled) EnableWindow(hwnd_, enabled);
  // Needs Open to have been called, and turns false as soon as the dialog ends, so the sync after
  // the last action hides the window.
  const bool visible = open_ && dialog_.shown() && !dialog_.ended();
  if ((IsWindowVisible(hwnd_) != FALSE) != visible) {
    // A modal window takes the activation when it appears; a modeless one leaves it where it was.
    ShowWindow(hwnd_, visible ? (mode_ == Mode::kModal ? SW_SHOW : SW_SHOWNA) : SW_HIDE);
  }
}

// An action on a page runs on the page's own dialog, but it is dropped too when the topmost dialog
// has ended. The ended state is asked anew at each call, so queued input after the end has no
// effect.
void RealisedDialog::Act(const std::function<void(Dialog&)>& action) {
  if (destroying_ || Syncing()) return;
  RealisedDialog& root = Root();
  if (root.destroying_ || dialog_.ended() || root.dialog_.ended()) return;
  ++ActDepth();
  try {
    action(dialog_);
  } catch (const std::exception& error) {
    // A handler that fails leaves the window running; the user learns what went wrong.
    dialog_.prompter().ShowMessage(error.what());
  }
  --ActDepth();
  // Not just this window: the action may have changed models that other windows show.
  SyncOpenWindows();
}

const std::vector<RealisedDialog*>& OpenWindows() {
  return Windows();
}

RealisedDialog* ActiveWindow() {
  const auto& windows = Windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if ((*it)->mode() == RealisedDialog::Mode::kModal && IsWindowVisible((*it)->hwnd())) {
      return *it;
    }
  }
  return nullptr;
}

// Knows top-level windows alone; the handle of a page or a control gives null.
RealisedDialog* WindowOf(HWND hwnd) {
  for (RealisedDialog* window : Windows()) {
    if (window->hwnd() == hwnd) return window;
  }
  return nullptr;
}

void SyncOpenWindows() {
  // A copy, so that a window opened or closed during a Sync cannot upset the loop over the list.
  const std::vector<RealisedDialog*> windows = Windows();
  bool ended = false;
  for (RealisedDialog* window : windows) {
    window->Sync();
    ended = ended || window->dialog().ended();
  }
  // A loop waiting in GetMessage wakes to see that its dialog has ended.
  if (ended) PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

bool Syncing() {
  return SyncDepth() > 0;
}

bool Acting() {
  return ActDepth() > 0;
}

}  // namespace tallyroll::win32
