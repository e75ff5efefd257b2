/*
 * Turns a menu template into the window's menu bar, and supplies its accelerator keys and an extra
 * system menu entry. BuildMenuBar makes the top level and hands nested items to Fill, which calls
 * itself for submenus. The key names Fill appends are only display text; the table from
 * BuildMenuAccelerators makes the keys work, so the two must agree.
 */
#include "win32/main_menu.h"

#include <string>

#include "platform/windows/wide.h"
#include "res/menu_commands.h"
#include "res/templates.h"

namespace tallyroll::win32 {
namespace {

// "ABC" with key 1 becomes "ABC(&1)".
std::wstring WithMnemonic(const std::string& caption, wchar_t key) {
  return windows::Widen(caption) + L"(&" + key + L")";
}

// A letter for the menus of the bar, a digit for the items of a menu.
wchar_t BarMnemonic(int command_of_first_item, int index) {
  // A menu is recognised by the command of its first item, so putting another item first turns its
  // letter into a digit.
  switch (command_of_first_item) {
    case kCmdAppearanceCount:
      return L'A';
    case kCmdPastWinning:
      return L'O';
    case kCmdFetchResults:
      return L'T';
    case kCmdExitWithoutSaving:
      return L'X';
    default:
      return static_cast<wchar_t>(L'1' + index);
  }
}

const wchar_t* KeyText(int command) {
  switch (command) {
    case kCmdExitWithoutSaving:
      // The tab moves the key name into the menu's right-hand column.
      return L"\tCtrl+Q";
    case kCmdHelp:
      return L"\tF1";
    default:
      return L"";
  }
}

void Fill(HMENU into, const std::vector<MenuItem>& items) {
  // Separators do not advance the index, so the digits run on across them.
  int index = 0;
  for (const MenuItem& item : items) {
    if (item.caption.empty()) {
      AppendMenuW(into, MF_SEPARATOR, 0, nullptr);
    } else if (!item.items.empty()) {
      HMENU popup = CreatePopupMenu();
      Fill(popup, item.items);
      const std::wstring caption = WithMnemonic(item.caption, static_cast<wchar_t>(L'1' + index++));
      AppendMenuW(into, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), caption.c_str());
    } else {
      // Items one to nine get the digits 1 to 9; a tenth gets no mnemonic, as the character after
      // '9' is not a digit.
      std::wstring caption = index < 9
                                 ? WithMnemonic(item.caption, static_cast<wchar_t>(L'1' + index))
                                 : windows::Widen(item.caption);
      ++index;
      caption += KeyText(item.command);
      AppendMenuW(into, MF_STRING, static_cast<UINT_PTR>(item.command), caption.c_str());
    }
  }
}

}  // namespace

HMENU BuildMenuBar(const MenuTemplate& menu) {
  HMENU bar = CreateMenu();
  int index = 0;
  for (const MenuItem& item : menu.items) {
    const int first = item.items.empty() ? item.command : item.items.front().command;
    const std::wstring caption = WithMnemonic(item.caption, BarMnemonic(first, index++));
    if (!item.items.empty()) {
      HMENU popup = CreatePopupMenu();
      Fill(popup, item.items);
      // An attached popup belongs to the bar and is destroyed along with it.
      AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), caption.c_str());
    } else if (!item.caption.empty()) {
      AppendMenuW(bar, MF_STRING, static_cast<UINT_PTR>(item.command), caption.c_str());
    }
  }
  return bar;
}

HACCEL BuildMenuAccelerators() {
  ACCEL keys[] = {
      {FVIRTKEY | FCONTROL, 'Q', static_cast<WORD>(kCmdExitWithoutSaving)},
      {FVIRTKEY, VK_F1, static_cast<WORD>(kCmdHelp)},
  };
  return CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
}

void AddAboutToSystemMenu(HWND window) {
  // FALSE gives the window's own copy of the system menu, which can be changed; TRUE would reset
  // it.
  HMENU system = GetSystemMenu(window, FALSE);
  if (!system) return;
  AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(system, MF_STRING, kSysCmdAbout, windows::Widen(LoadResourceString(101)).c_str());
}

}  // namespace tallyroll::win32
