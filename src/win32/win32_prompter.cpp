#include "win32/win32_prompter.h"

#include <commdlg.h>
#include <shellapi.h>

#include <exception>

#include "platform/dialog.h"
#include "platform/paths.h"
#include "platform/windows/wide.h"
#include "win32/progress_window.h"
#include "win32/realised_dialog.h"
#include "win32/window_pump.h"

namespace tallyroll {
namespace {

using win32::RealisedDialog;

// Windows pumped closer together than this only return: a computation that pumps after every
// small step would otherwise spend its time repainting.
constexpr ULONGLONG kPumpIntervalMs = 10;

std::wstring Lines(std::string_view text) {
  // Message boxes break lines at CR LF; the texts may have either.
  std::wstring wide = windows::Widen(text), out;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    if (wide[i] == L'\n' && (i == 0 || wide[i - 1] != L'\r')) out += L'\r';
    out += wide[i];
  }
  return out;
}

// The three answers in the words of the program, whatever language the system speaks.
HHOOK g_box_hook = nullptr;
LRESULT CALLBACK RenameButtons(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wparam);
    SetDlgItemTextW(box, IDYES, L"はい(&Y)");
    SetDlgItemTextW(box, IDNO, L"いいえ(&N)");
    SetDlgItemTextW(box, IDCANCEL, L"キャンセル");
    UnhookWindowsHookEx(g_box_hook);
    g_box_hook = nullptr;
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// "caption\0pattern\0...\0\0" as the common dialogs take their filters.
std::wstring FilterText(const FileDialogSpec& spec) {
  std::wstring filters;
  for (const FileFilter& filter : spec.filters) {
    filters += windows::Widen(filter.caption);
    filters += L'\0';
    filters += windows::Widen(filter.pattern);
    filters += L'\0';
  }
  filters += L'\0';
  return filters;
}

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(windows::Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

Win32Prompter::Win32Prompter() : gui_thread_(GetCurrentThreadId()) {
  previous_hook_ = SetPumpHook([this] { Pump(); });
}

Win32Prompter::~Win32Prompter() {
  CloseModelessFrom(0);
  SetPumpHook(std::move(previous_hook_));
}

HWND Win32Prompter::Owner() const {
  RealisedDialog* active = win32::ActiveWindow();
  return active ? active->hwnd() : nullptr;
}

void Win32Prompter::ShowMessage(std::string_view text) {
  // The main window's status bar keeps the last outcome after the box has gone.
  last_outcome_ = std::string(text);
  for (RealisedDialog* window : win32::OpenWindows()) {
    if (window->has_menu()) window->ShowOutcome(last_outcome_);
  }
  Ask(text, MB_OK);
}

int Win32Prompter::Ask(std::string_view text, UINT buttons) {
  win32::SyncOpenWindows();
  const std::wstring caption = windows::Widen(ProgramName());
  const UINT icon = buttons == MB_OK ? 0 : MB_ICONQUESTION;
  if (buttons == MB_YESNOCANCEL) {
    g_box_hook = SetWindowsHookExW(WH_CBT, RenameButtons, nullptr, GetCurrentThreadId());
  }
  const int answer = MessageBoxW(Owner(), Lines(text).c_str(), caption.c_str(), buttons | icon);
  if (g_box_hook) {
    UnhookWindowsHookEx(g_box_hook);
    g_box_hook = nullptr;
  }
  win32::SyncOpenWindows();
  return answer;
}

bool Win32Prompter::AskYesNo(std::string_view text) {
  return Ask(text, MB_YESNO) == IDYES;
}

YesNoCancel Win32Prompter::AskYesNoCancel(std::string_view text) {
  switch (Ask(text, MB_YESNOCANCEL)) {
    case IDYES:
      return YesNoCancel::kYes;
    case IDNO:
      return YesNoCancel::kNo;
    default:
      // Closing the box without an answer changes nothing.
      return YesNoCancel::kCancel;
  }
}

std::optional<std::string> Win32Prompter::AskSaveFile(const FileDialogSpec& spec) {
  win32::SyncOpenWindows();
  const std::wstring filters = FilterText(spec);
  const std::wstring extension = windows::Widen(spec.default_extension);
  std::wstring buffer = windows::Widen(spec.initial_name);
  buffer.resize(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = Owner();
  dialog.lpstrFilter = filters.c_str();
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // The dialogs open in the folder the last one was left in.
  dialog.lpstrInitialDir = last_folder_.empty() ? nullptr : last_folder_.c_str();
  // Replacing an existing file is asked; a new name typed is its own answer.
  dialog.Flags =
      OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  const std::wstring path(buffer.c_str());
  last_folder_ = FolderOf(path);
  return windows::Narrow(path);
}

std::vector<std::string> Win32Prompter::AskOpenFiles(const FileDialogSpec& spec) {
  win32::SyncOpenWindows();
  const std::wstring filters = FilterText(spec);
  const std::wstring extension = windows::Widen(spec.default_extension);
  std::wstring buffer(65536, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = Owner();
  dialog.lpstrFilter = filters.c_str();
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.lpstrInitialDir = last_folder_.empty() ? nullptr : last_folder_.c_str();
  dialog.Flags =
      OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  std::vector<std::string> files;
  if (!GetOpenFileNameW(&dialog)) return files;
  // One file: its path. Several: the folder, then each name, each ended by a NUL.
  const std::wstring first(buffer.c_str());
  std::size_t at = first.size() + 1;
  if (at >= buffer.size() || buffer[at] == L'\0') {
    files.push_back(windows::Narrow(first));
    last_folder_ = FolderOf(first);
    return files;
  }
  while (at < buffer.size() && buffer[at] != L'\0') {
    const std::wstring name(buffer.c_str() + at);
    files.push_back(windows::Narrow(first + L"\\" + name));
    at += name.size() + 1;
  }
  last_folder_ = first;
  return files;
}

int Win32Prompter::RunModal(Dialog& dialog) {
  if (GetCurrentThreadId() != gui_thread_) return -1;
  auto window = std::make_unique<RealisedDialog>(dialog, RealisedDialog::Mode::kModal, Owner());
  const int depth = ++modal_depth_;
  // The dialog fills its controls before the window shows, so it never shows half-built; a
  // dialog that ends itself there (a failed load) never shows at all.
  try {
    dialog.Initialize();
  } catch (const std::exception& error) {
    ShowMessage(error.what());
    if (!dialog.ended()) dialog.EndDialog(-1);
  }
  std::vector<RealisedDialog*> blocked;
  if (!dialog.ended()) {
    if (window->has_menu() && !last_outcome_.empty()) window->ShowOutcome(last_outcome_);
    // The windows under a modal one wait for it.
    for (RealisedDialog* other : win32::OpenWindows()) {
      if (other != window.get()) {
        other->Block(true);
        blocked.push_back(other);
      }
    }
    window->Open();
    win32::RunLoopUntil([&dialog] { return dialog.ended(); });
  }
  // Modeless windows opened during the run belong to this dialog and go with it.
  CloseModelessFrom(depth);
  --modal_depth_;
  window->StorePlacement();
  // The owner is usable again before this window goes, so that it takes the activation back.
  for (RealisedDialog* other : blocked) other->Block(false);
  window.reset();
  win32::SyncOpenWindows();
  return dialog.end_code();
}

void Win32Prompter::OpenModeless(Dialog& dialog) {
  auto it = modeless_.find(&dialog);
  if (it == modeless_.end()) {
    auto window =
        std::make_unique<RealisedDialog>(dialog, RealisedDialog::Mode::kModeless, Owner());
    it = modeless_.emplace(&dialog, Modeless{std::move(window), modal_depth_}).first;
  }
  it->second.window->Open();
  // The caller is about to be busy: let the window appear and paint now.
  UpdateWindow(it->second.window->hwnd());
}

void Win32Prompter::CloseModeless(Dialog& dialog) {
  auto it = modeless_.find(&dialog);
  if (it == modeless_.end()) return;
  std::unique_ptr<RealisedDialog> window = std::move(it->second.window);
  modeless_.erase(it);
}

void Win32Prompter::CloseModelessFrom(int depth) {
  for (auto it = modeless_.begin(); it != modeless_.end();) {
    if (it->second.depth >= depth) {
      it = modeless_.erase(it);
    } else {
      ++it;
    }
  }
}

void Win32Prompter::RunWithProgress(std::string_view caption,
                                    const std::function<void(TaskProgress&)>& work) {
  win32::SyncOpenWindows();
  win32::RunWithProgressWindow(Owner(), caption, work);
  win32::SyncOpenWindows();
}

bool Win32Prompter::ShowGuide(std::string_view page) {
  const std::string folder = ShippedDataFolder() + "guide/";
  const std::string file = folder + std::string(page) + ".md";
  if (!FileExists(folder + "README.md") || !FileExists(file)) return false;
  const HINSTANCE opened = ShellExecuteW(Owner(), L"open", windows::Widen(file).c_str(), nullptr,
                                         nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(opened) > 32;
}

void Win32Prompter::Pump() {
  // Work running under RunWithProgress is on a worker thread: the windows are not its own.
  if (GetCurrentThreadId() != gui_thread_) return;
  const ULONGLONG now = GetTickCount64();
  if (last_pump_ != 0 && now - last_pump_ < kPumpIntervalMs) return;
  win32::HandlePendingMessages();
  win32::SyncOpenWindows();
  last_pump_ = GetTickCount64();
}

}  // namespace tallyroll
