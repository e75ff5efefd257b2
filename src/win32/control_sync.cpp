/*
 * Brings the native controls of a dialog into line with their models, one control per call.
 * SyncControl skips a control whose model revision was applied before, picks a routine by the
 * template's kind, then matches the enabled and visible states. Most routines compare first and
 * send a message only on a difference, which spares repaints and the user's caret. For list rows
 * and tab captions the comparison is with copies kept in BoundControl, so these must be renewed
 * after each refill.
 */
#include "win32/control_sync.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/windows/wide.h"
#include "win32/dpi.h"
#include "win32/window_text.h"

namespace tallyroll::win32 {
namespace {

// Edits keep CR LF line ends as the dialogs' texts do; single-line edits show the text as is.
void SyncText(BoundControl& c) {
  std::string wanted = c.model->text();
  // A control captioned "OK" with mnemonic 'K' shows "OK(&K)"; an empty text gets no suffix.
  if (c.mnemonic != 0 && !wanted.empty()) wanted += std::string("(&") + c.mnemonic + ")";
  // Setting the text of an edit resets its caret and selection, so equal text is left alone.
  if (WindowText(c.hwnd) != wanted) SetWindowTextUtf8(c.hwnd, wanted);
}

void SyncCheck(BoundControl& c) {
  const int state = static_cast<CheckControl*>(c.model)->check();
  const WPARAM wanted = state == 0 ? BST_UNCHECKED : state == 1 ? BST_CHECKED : BST_INDETERMINATE;
  if (static_cast<WPARAM>(SendMessageW(c.hwnd, BM_GETCHECK, 0, 0)) != wanted) {
    SendMessageW(c.hwnd, BM_SETCHECK, wanted, 0);
  }
}

// Rows as wide as the widest text, so that the horizontal scroll bar reaches its end.
void SetHorizontalExtent(HWND list, const std::vector<std::wstring>& rows) {
  HDC dc = GetDC(list);
  // A fresh DC carries the system font, whose widths would differ from those of the list's own.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
  LONG widest = 0;
  for (const std::wstring& row : rows) {
    SIZE size{};
    if (GetTextExtentPoint32W(dc, row.c_str(), static_cast<int>(row.size()), &size)) {
      widest = std::max(widest, size.cx);
    }
  }
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  // A few pixels past the last glyph, as the list's own inner margin.
  const LONG margin = Scaled(8, DpiOf(list));
  // A widest row of 300 pixels at 144 dpi gets a margin of 12, so the extent becomes 312.
  SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + margin), 0);
}

void SyncList(BoundControl& c, bool user_selecting) {
  auto& list = *static_cast<ListBoxControl*>(c.model);
  const bool changed = list.items() != c.shown_items;
  if (changed) {
    std::vector<std::wstring> rows;
    rows.reserve(list.items().size());
    std::size_t chars = 0;
    for (const std::string& item : list.items()) {
      rows.push_back(windows::Widen(item));
      // The extra one is the terminator. Rows "ab" and "c" count 3 + 2 = 5 characters;
      // LB_INITSTORAGE wants bytes, so 10 are reserved.
      chars += rows.back().size() + 1;
    }
    // One repaint for the whole list, not one a row.
    SendMessageW(c.hwnd, WM_SETREDRAW, FALSE, 0);
    SendMessageW(c.hwnd, LB_RESETCONTENT, 0, 0);
    SendMessageW(c.hwnd, LB_INITSTORAGE, rows.size(), chars * sizeof(wchar_t));
    for (const std::wstring& row : rows) {
      SendMessageW(c.hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    }
    if (!(list.style() & kListClipped)) SetHorizontalExtent(c.hwnd, rows);
    c.shown_items = list.items();
  }
  bool moved = false;
  if (!(list.style() & kListNoSelect)) {
    if (list.multi()) {
      const std::vector<int> wanted = list.SelectedItems();
      // Both sides are compared element by element; SelectedRows returns its rows in ascending
      // order.
      if (wanted != SelectedRows(c.hwnd, true)) {
        // Row -1 addresses the whole list: everything is deselected, then the wanted rows are set
        // one by one.
        SendMessageW(c.hwnd, LB_SETSEL, FALSE, -1);
        for (int row : wanted) SendMessageW(c.hwnd, LB_SETSEL, TRUE, row);
        moved = true;
      }
      // The caret follows the model when the dialog moved it.
      const int caret = list.cur_sel();
      // A refill drops the window's caret, so it is applied again even if the model's did not
      // move. The value is recorded also when user_selecting holds the message back, so a later
      // sync does not pull the caret away either.
      if (caret != c.applied_caret || changed) {
        c.applied_caret = caret;
        if (!user_selecting && caret >= 0 && caret < list.count()) {
          SendMessageW(c.hwnd, LB_SETCARETINDEX, caret, FALSE);
          moved = true;
        }
      }
    } else if (SendMessageW(c.hwnd, LB_GETCURSEL, 0, 0) != list.cur_sel()) {
      // LB_GETCURSEL answers -1 for no selection and LB_SETCURSEL takes -1 to clear it, so a
      // cur_sel of -1 needs no case of its own.
      SendMessageW(c.hwnd, LB_SETCURSEL, list.cur_sel(), 0);
      moved = true;
    }
  }
  // This comes after the selection and the caret, since setting those can scroll the list by
  // itself.
  if (list.top_index() != c.applied_top || changed || moved) {
    c.applied_top = list.top_index();
    // A top row past the end of a shortened list is recorded but not sent.
    if (c.applied_top < list.count() &&
        SendMessageW(c.hwnd, LB_GETTOPINDEX, 0, 0) != c.applied_top) {
      SendMessageW(c.hwnd, LB_SETTOPINDEX, c.applied_top, 0);
    }
  }
  if (changed) {
    // Drawing resumes only once rows, selection and scroll position are final. Turning it on does
    // not repaint by itself, hence the invalidation.
    SendMessageW(c.hwnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(c.hwnd, nullptr, TRUE);
  }
}

void SyncSpin(BoundControl& c) {
  const auto& spin = *static_cast<SpinControl*>(c.model);
  int lower = 0, upper = 0;
  SendMessageW(c.hwnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
               reinterpret_cast<LPARAM>(&upper));
  // The range goes before the position because the control clamps: position 50 sent while the
  // range is still 0 to 10 would end up as 10.
  if (lower != spin.lower() || upper != spin.upper()) {
    SendMessageW(c.hwnd, UDM_SETRANGE32, spin.lower(), spin.upper());
  }
  if (SendMessageW(c.hwnd, UDM_GETPOS32, 0, 0) != spin.pos()) {
    SendMessageW(c.hwnd, UDM_SETPOS32, 0, spin.pos());
  }
}

void SyncTab(BoundControl& c) {
  const auto& tab = *static_cast<TabControl*>(c.model);
  std::vector<std::string> wanted;
  for (int i = 0; i < tab.count(); ++i) wanted.push_back(tab.item(i));
  if (wanted != c.shown_tabs) {
    SendMessageW(c.hwnd, TCM_DELETEALLITEMS, 0, 0);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      // TCITEMW takes a mutable pointer, so the caption needs a buffer that lives through the
      // message.
      std::wstring caption = windows::Widen(wanted[i]);
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = caption.data();
      SendMessageW(c.hwnd, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    c.shown_tabs = std::move(wanted);
  }
  // Deleting the tabs also drops the selection, so it is restored after the refill. TCM_SETCURSEL
  // raises no TCN_SELCHANGE, so this does not look like a choice by the user.
  if (tab.cur_sel() >= 0 && SendMessageW(c.hwnd, TCM_GETCURSEL, 0, 0) != tab.cur_sel()) {
    SendMessageW(c.hwnd, TCM_SETCURSEL, tab.cur_sel(), 0);
  }
}

void SyncProgress(BoundControl& c) {
  const auto& progress = *static_cast<ProgressControl*>(c.model);
  // An empty range shows an empty bar.
  int lower = progress.lower(), upper = progress.upper();
  // A range of 0 to 0 becomes 0 to 1, and position 0 then draws nothing. It also keeps the lower
  // bound below the upper one, as std::clamp requires.
  if (upper <= lower) upper = lower + 1;
  SendMessageW(c.hwnd, PBM_SETRANGE32, lower, upper);
  SendMessageW(c.hwnd, PBM_SETPOS, std::clamp(progress.pos(), lower, upper), 0);
}

}  // namespace

std::vector<int> SelectedRows(HWND list, bool multi) {
  std::vector<int> rows;
  if (multi) {
    const LRESULT count = SendMessageW(list, LB_GETSELCOUNT, 0, 0);
    if (count > 0) {
      rows.resize(static_cast<std::size_t>(count));
      const LRESULT got =
          SendMessageW(list, LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(rows.data()));
      // Trims to the rows actually copied; an error leaves the result empty.
      rows.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
  } else {
    const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (row != LB_ERR) rows.push_back(static_cast<int>(row));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

void SyncControl(BoundControl& c, bool user_selecting) {
  if (c.synced_revision == c.model->revision()) return;
  // Recorded before any message goes out: if a notification sent meanwhile raises the model's
  // revision, the next sync sees the difference.
  c.synced_revision = c.model->revision();
  switch (c.tpl->kind) {
    case ControlKind::kStatic:
    case ControlKind::kGroupBox:
    case ControlKind::kButton:
      SyncText(c);
      break;
    case ControlKind::kEdit: {
      const int limit = static_cast<EditControl*>(c.model)->limit();
      // Zero lifts the limit to the largest the edit control supports.
      SendMessageW(c.hwnd, EM_SETLIMITTEXT, limit > 0 ? limit : 0, 0);
      SyncText(c);
      break;
    }
    case ControlKind::kCheckBox:
    case ControlKind::kPushCheck:
    case ControlKind::kRadio:
      SyncText(c);
      SyncCheck(c);
      break;
    case ControlKind::kListBox:
      SyncList(c, user_selecting);
      break;
    case ControlKind::kSpin:
      SyncSpin(c);
      break;
    case ControlKind::kTab:
      SyncTab(c);
      break;
    case ControlKind::kProgress:
      SyncProgress(c);
      break;
    case ControlKind::kIcon:
      break;
  }
  if ((IsWindowEnabled(c.hwnd) != FALSE) != c.model->enabled()) {
    EnableWindow(c.hwnd, c.model->enabled());
  }
  // The control's own style bit is read because IsWindowVisible is also false when a parent is
  // hidden, as on a tab page that is not in front.
  if (((GetWindowLongW(c.hwnd, GWL_STYLE) & WS_VISIBLE) != 0) != c.model->visible()) {
    ShowWindow(c.hwnd, c.model->visible() ? SW_SHOWNA : SW_HIDE);
  }
}

}  // namespace tallyroll::win32
