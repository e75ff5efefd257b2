// The real Win32 main window on a temporary home with the shipped history, driven from a second
// thread through the messages its own controls take (clicks, selections, typed text, the jump
// through the number-input dialog, a spin arrow, Esc, Enter, a larger window, the tabs, a menu
// command, the system menu) while the GUI thread runs the application loop. After each step the
// controls must show what the dialogs' models hold; what they show is also written out for the
// comparison with the Linux window (TALLYROLL_WINDOW_LISTS).
#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/tallyroll_app.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/windows/wide.h"
#include "res/menu_commands.h"
#include "support/temp_home.h"
#include "support/window_readings.h"
#include "win32/realised_dialog.h"
#include "win32/screenshot.h"
#include "win32/win32_prompter.h"

namespace tallyroll {
namespace {

constexpr int kTargetButton = 1000;
constexpr int kSequenceLists[] = {1002, 1003, 1004, 1005, 1006, 1007, 1024, 1034};

// Runs functions on the GUI thread from the driving thread, whichever loop the GUI thread is in:
// a message-only window of that thread takes them.
class GuiThreadCalls {
 public:
  GuiThreadCalls() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = Procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"TallyrollTestCalls";
    RegisterClassW(&window_class);
    hwnd_ = CreateWindowExW(0, window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                            nullptr, window_class.hInstance, nullptr);
  }
  ~GuiThreadCalls() { DestroyWindow(hwnd_); }
  void Run(const std::function<void()>& call) const {
    SendMessageW(hwnd_, WM_APP, 0, reinterpret_cast<LPARAM>(&call));
  }
  // Returns once the GUI thread has handled every message posted to it before the call (a
  // typed key, a click that opens a dialog). A sent message overtakes posted ones; a posted
  // marker comes after them.
  void Flush() const {
    const long wanted = ++posted_;
    PostMessageW(hwnd_, WM_APP + 1, 0, 0);
    for (int i = 0; i < 3000 && handled_.load() < wanted; ++i) Sleep(5);
  }

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_APP + 1) {
      ++handled_;
      return 0;
    }
    if (message != WM_APP) return DefWindowProcW(hwnd, message, wparam, lparam);
    (*reinterpret_cast<const std::function<void()>*>(lparam))();
    return 0;
  }
  HWND hwnd_;
  mutable std::atomic<long> posted_{0};
  static inline std::atomic<long> handled_{0};
};

std::string Text(HWND window) {
  wchar_t text[512] = L"";
  GetWindowTextW(window, text, 512);
  return windows::Narrow(text);
}

std::vector<std::string> ListRows(HWND list) {
  std::vector<std::string> rows;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring row(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    const LRESULT length = SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row.data()));
    row.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    rows.push_back(windows::Narrow(row));
  }
  return rows;
}

bool IsDialog(HWND window) {
  wchar_t name[16] = L"";
  GetClassNameW(window, name, 16);
  return std::wstring(name) == L"#32770";
}

// The shown dialog of the thread with this caption, or null.
HWND FindShownDialog(DWORD thread, const std::wstring& caption) {
  struct Search {
    std::wstring caption;
    HWND found = nullptr;
  } search{caption};
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        wchar_t text[64] = L"";
        GetWindowTextW(window, text, 64);
        if (IsDialog(window) && IsWindowVisible(window) && s.caption == text) {
          s.found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The shown page of the main window that holds control `id`.
HWND ShownPageWith(HWND main, int id) {
  for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsDialog(child) && IsWindowVisible(child) && GetDlgItem(child, id)) return child;
  }
  return nullptr;
}

// Polls until `find` gives a window; null after a minute.
HWND WaitFor(const std::function<HWND()>& find) {
  for (int i = 0; i < 3000; ++i) {
    if (HWND found = find()) return found;
    Sleep(20);
  }
  return nullptr;
}

void Click(HWND dialog, int id) {
  SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// Gives an edit the focus, types a text into it as a whole and moves the focus on.
void TypeInto(HWND dialog, int id, const std::string& text, int next) {
  HWND edit = GetDlgItem(dialog, id);
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(windows::Widen(text).c_str()));
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, next)), TRUE);
}

// A user's selection of rows with Ctrl held: each click adds a row and notifies.
void SelectRows(HWND dialog, int id, const std::vector<int>& rows) {
  HWND list = GetDlgItem(dialog, id);
  for (int row : rows) {
    SendMessageW(list, LB_SETSEL, TRUE, row);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }
}

// A left click at a point of a control's client area, as the mouse gives it.
void ClickAt(HWND control, POINT at) {
  const LPARAM where = MAKELPARAM(at.x, at.y);
  SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, where);
  SendMessageW(control, WM_LBUTTONUP, 0, where);
}

TEST(Win32MainWindow, ItsControlsShowWhatTheDialogsHoldAfterEachStep) {
  TempHome home;
  home.InstallShippedArchive();
  // The clock of the comparison with the Linux window.
  FixClock(ParseIsoTime("2026-12-18T12:00:07"));
  Win32Prompter prompter;
  GuiThreadCalls gui;
  const DWORD gui_thread = GetCurrentThreadId();

  WindowReadings readings;
  std::vector<std::string> mismatches;
  std::string caption_after_load, after_previous, after_next, after_first, after_last;
  std::string after_jump, count_after_edit;
  int picked = 0;
  std::vector<std::string> results;
  bool jump_dialog_found = false, main_found = false;
  std::string exit_question;
  bool picture_written = true;
  std::string count_after_enter;
  bool open_after_enter = false;
  bool about_opened = false, about_closed = false, mail_closed = false;
  std::string server_label;
  std::string count_after_spin, spin_expected, after_escape;
  bool escape_closed = false, sequence_page_hidden = false, other_page_shown = false;
  bool sequence_page_back = false;
  SIZE before_draws{}, after_draws{}, before_calculate{}, after_calculate{};
  SIZE before_sequence{}, after_sequence{};

  // Every step ends when the GUI thread waits in its loop again, no action running.
  auto wait_until_idle = [&] {
    gui.Flush();
    for (int i = 0; i < 3000; ++i) {
      bool idle = false;
      gui.Run([&] { idle = !win32::Acting(); });
      if (idle) return;
      Sleep(20);
    }
  };
  // Reads a list of a window and its model on the GUI thread, and records both.
  auto read_list = [&](HWND window, int id, const std::string& name) {
    wait_until_idle();
    const std::vector<std::string> shown = ListRows(GetDlgItem(window, id));
    std::vector<std::string> model;
    gui.Run([&] {
      win32::RealisedDialog* main = win32::WindowOf(GetAncestor(window, GA_ROOT));
      if (!main) return;
      Dialog* owner = &main->dialog();
      for (const Dialog::Child& child : owner->children()) {
        if (main->PageOf(*child.dialog) && main->PageOf(*child.dialog)->hwnd() == window) {
          owner = child.dialog;
        }
      }
      model = owner->List(id).items();
    });
    if (shown != model) mismatches.push_back(name);
    readings.Rows(name, shown);
    return shown;
  };
  auto read_lists = [&](HWND main, const std::string& step) {
    read_list(main, 1038, step + " 計算結果 1038");
    read_list(main, 1028, step + " 当選 1028");
    HWND page = ShownPageWith(main, kSequenceLists[0]);
    if (!page) {
      mismatches.push_back(step + " no sequence page");
      return;
    }
    for (int id : kSequenceLists) read_list(page, id, step + " 数列 " + std::to_string(id));
  };
  auto target = [&](HWND main, const std::string& step) {
    wait_until_idle();
    const std::string shown = Text(GetDlgItem(main, kTargetButton));
    std::string model;
    gui.Run([&] {
      if (auto* window = win32::WindowOf(main))
        model = window->dialog().Button(kTargetButton).text();
    });
    if (shown != model) mismatches.push_back(step + " 1000");
    readings.Text(step + " 1000", shown);
    return shown;
  };

  std::thread driver([&] {
    HWND main = WaitFor([&]() -> HWND {
      HWND window = FindShownDialog(gui_thread, L"NUMERALIA");
      if (!window || !IsWindowEnabled(window)) return nullptr;
      return SendMessageW(GetDlgItem(window, 1028), LB_GETCOUNT, 0, 0) > 0 ? window : nullptr;
    });
    if (!main) return;
    main_found = true;
    caption_after_load = target(main, "load");
    Click(main, 1017);  // <--
    after_previous = target(main, "<--");
    Click(main, 1018);  // ++>
    after_next = target(main, "++>");
    Click(main, 1026);  // <<
    after_first = target(main, "<<");
    Click(main, 1027);  // >>
    after_last = target(main, ">>");

    TypeInto(main, 1062, "200", 1020);  // 対象の抽選回数
    wait_until_idle();
    count_after_edit = Text(GetDlgItem(main, 1062));
    readings.Text("対象の抽選回数 1062", count_after_edit);

    SelectRows(main, 1021, {0, 1, 2, 3, 4, 5, 6, 7});
    wait_until_idle();
    gui.Run([&] {
      if (auto* window = win32::WindowOf(main)) picked = window->dialog().List(1021).SelCount();
    });
    Click(main, 1020);  // 計算
    results = read_list(main, 1038, "計算 計算結果 1038");
    read_lists(main, "計算");
    // A picture of the window after 計算, for the documentation.
    if (const char* picture = std::getenv("TALLYROLL_WINDOW_PICTURE"); picture && *picture) {
      gui.Run([&] { picture_written = win32::WriteWindowPng(main, picture); });
    }

    // The target button asks for a draw number in a dialog of its own.
    PostMessageW(GetDlgItem(main, kTargetButton), BM_CLICK, 0, 0);
    HWND input = WaitFor([&] { return FindShownDialog(gui_thread, L"数値入力"); });
    if (input) {
      jump_dialog_found = true;
      SendMessageW(GetDlgItem(input, 1062), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"2000"));
      Click(input, IDOK);
    }
    after_jump = target(main, "jump");
    read_lists(main, "jump");

    // The lower arrow of the count's spin steps the count down by one through the dialog.
    const std::string count_before_spin = Text(GetDlgItem(main, 1062));
    HWND spin = GetDlgItem(main, 1063);
    RECT arrows{};
    GetClientRect(spin, &arrows);
    ClickAt(spin, POINT{arrows.right / 2, arrows.bottom * 3 / 4});
    wait_until_idle();
    count_after_spin = Text(GetDlgItem(main, 1062));
    spin_expected = std::to_string(std::stoi(count_before_spin) - 1);

    // Esc in the number-input dialog closes it and leaves the target as it was.
    PostMessageW(GetDlgItem(main, kTargetButton), BM_CLICK, 0, 0);
    if (HWND ask = WaitFor([&] { return FindShownDialog(gui_thread, L"数値入力"); })) {
      PostMessageW(GetDlgItem(ask, 1062), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
      WaitFor([&]() -> HWND { return FindShownDialog(gui_thread, L"数値入力") ? nullptr : main; });
      escape_closed = !FindShownDialog(gui_thread, L"数値入力");
    }
    wait_until_idle();
    after_escape = Text(GetDlgItem(main, kTargetButton));

    // Enter in an edit applies its value (a count beyond the history is cut to it) and leaves
    // the main window open: it has no OK button.
    HWND count = GetDlgItem(main, 1062);
    SendMessageW(main, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(count), TRUE);
    SendMessageW(count, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"9999"));
    PostMessageW(count, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageW(count, WM_KEYUP, VK_RETURN, 0xC01C0001);
    wait_until_idle();
    count_after_enter = Text(count);
    open_after_enter = IsWindowVisible(main) != FALSE;

    // A larger window gives its lists the room; buttons keep their size.
    auto size_of = [](HWND window) {
      RECT r{};
      GetWindowRect(window, &r);
      return SIZE{r.right - r.left, r.bottom - r.top};
    };
    HWND page = ShownPageWith(main, kSequenceLists[0]);
    before_draws = size_of(GetDlgItem(main, 1028));
    before_calculate = size_of(GetDlgItem(main, 1020));
    if (page) before_sequence = size_of(GetDlgItem(page, kSequenceLists[0]));
    RECT frame{};
    GetWindowRect(main, &frame);
    SetWindowPos(main, nullptr, 0, 0, frame.right - frame.left + 120,
                 frame.bottom - frame.top + 100, SWP_NOMOVE | SWP_NOZORDER);
    wait_until_idle();
    after_draws = size_of(GetDlgItem(main, 1028));
    after_calculate = size_of(GetDlgItem(main, 1020));
    if (page) after_sequence = size_of(GetDlgItem(page, kSequenceLists[0]));

    // A click on the fourth tab shows the 削除数字 page instead of the sequence page; the first
    // tab brings the sequence page back.
    HWND tab = GetDlgItem(main, 1067);
    RECT fourth{};
    SendMessageW(tab, TCM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&fourth));
    ClickAt(tab, POINT{(fourth.left + fourth.right) / 2, (fourth.top + fourth.bottom) / 2});
    wait_until_idle();
    sequence_page_hidden = page && !IsWindowVisible(page);
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (child != page && IsDialog(child) && IsWindowVisible(child)) other_page_shown = true;
    }
    RECT first{};
    SendMessageW(tab, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    ClickAt(tab, POINT{(first.left + first.right) / 2, (first.top + first.bottom) / 2});
    wait_until_idle();
    sequence_page_back = page && IsWindowVisible(page);

    // A menu command opens its dialog; labels show the key Alt takes to their edits, and
    // キャンセル closes it.
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(kCmdMailSettings, 0), 0);
    HWND mail = WaitFor([&] { return FindShownDialog(gui_thread, L"メール情報"); });
    if (mail) {
      server_label = Text(GetWindow(mail, GW_CHILD));
      Click(mail, IDCANCEL);
      wait_until_idle();
      mail_closed = !FindShownDialog(gui_thread, L"メール情報");
    }

    // The system menu's About entry opens the version dialog; its OK closes it.
    PostMessageW(main, WM_SYSCOMMAND, kSysCmdAbout, 0);
    HWND about = WaitFor([&] { return FindShownDialog(gui_thread, L"ﾊﾞｰｼﾞｮﾝ情報"); });
    about_opened = about != nullptr;
    if (about) Click(about, IDOK);
    wait_until_idle();
    about_closed = !FindShownDialog(gui_thread, L"ﾊﾞｰｼﾞｮﾝ情報");

    // 終了 without saving asks once more whether to save; いいえ ends the program.
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(kCmdExitWithoutSaving, 0), 0);
    HWND box = WaitFor([&] { return FindShownDialog(gui_thread, L"Tallyroll"); });
    exit_question = box ? Text(GetDlgItem(box, 0xFFFF)) : "";
    if (box) Click(box, IDNO);
  });
  const int code = RunTallyrollApp(prompter);
  driver.join();

  ASSERT_TRUE(main_found) << "the main window did not open";
  EXPECT_TRUE(mismatches.empty()) << mismatches.front();
  EXPECT_EQ(caption_after_load, "2131") << "the coming draw N + 1";
  EXPECT_EQ(after_previous, "2130");
  EXPECT_EQ(after_next, "2131");
  EXPECT_GT(std::stoi(after_first), 0);
  EXPECT_LT(std::stoi(after_first), 2130);
  EXPECT_EQ(after_last, "2131");
  EXPECT_EQ(count_after_edit, "200");
  EXPECT_EQ(picked, 8);
  EXPECT_FALSE(results.empty());
  EXPECT_TRUE(jump_dialog_found);
  EXPECT_EQ(after_jump, "2000");
  EXPECT_EQ(count_after_spin, spin_expected);
  EXPECT_TRUE(escape_closed);
  EXPECT_EQ(after_escape, "2000") << "Esc leaves the target as it was";
  EXPECT_TRUE(sequence_page_hidden);
  EXPECT_TRUE(other_page_shown);
  EXPECT_TRUE(sequence_page_back);
  EXPECT_EQ(count_after_enter, "2128") << "Enter applies the count, cut to the history";
  EXPECT_TRUE(open_after_enter) << "Enter in an edit does not end the program";
  EXPECT_GT(after_draws.cx, before_draws.cx);
  EXPECT_EQ(after_draws.cy, before_draws.cy) << "the upper lists take the first room";
  EXPECT_EQ(after_calculate.cx, before_calculate.cx);
  EXPECT_EQ(after_calculate.cy, before_calculate.cy);
  EXPECT_GT(after_sequence.cy, before_sequence.cy + 60) << "the sequence page grows with its tab";
  EXPECT_EQ(server_label, "Outlookなどに登録しているメールサーバー（例：smtp.example.ne.jp）(&S)");
  EXPECT_TRUE(mail_closed);
  EXPECT_TRUE(about_opened);
  EXPECT_TRUE(about_closed);
  EXPECT_EQ(exit_question, "設定を保存しますか?");
  EXPECT_EQ(code, kIdCancel);
  EXPECT_TRUE(readings.WriteIfAsked());
  EXPECT_TRUE(picture_written);
  FixClock(std::nullopt);
}

}  // namespace
}  // namespace tallyroll
