/*
 * Serialises a dialog description into the binary DLGTEMPLATEEX layout: a header, then one
 * DLGITEMTEMPLATEEX for each control in template order, which is also the Tab order.
 * TemplateWriter collects the raw fields and pads them, while the style helpers turn the model's
 * flags into window styles. The format fixes sequence and width of the fields, so moving, dropping
 * or resizing one write shifts everything Windows reads after it.
 */
#include "win32/dialog_template_memory.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "platform/windows/wide.h"

namespace tallyroll {
namespace {

// Appends WORDs and DWORDs to a byte buffer; items start on DWORD boundaries.
class TemplateWriter {
 public:
  void Word(WORD value) { Bytes(&value, sizeof value); }
  void Dword(DWORD value) { Bytes(&value, sizeof value); }
  void Short(short value) { Bytes(&value, sizeof value); }
  // The terminator is written too, so an empty text is a single zero WORD.
  void Text(const std::wstring& text) { Bytes(text.c_str(), (text.size() + 1) * sizeof(wchar_t)); }
  // 0xFFFF where a string could start tells the dialog manager that a number follows: a class atom
  // or a resource number.
  void Ordinal(WORD value) {
    Word(0xFFFF);
    Word(value);
  }
  // Pads with zeros up to the next multiple of four: 30 bytes become 32.
  void Align() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  std::vector<DWORD> Finish() {
    Align();
    // Padding has made the size divisible by four, so no byte is lost, and DWORD elements give the
    // alignment the format demands.
    std::vector<DWORD> out(bytes_.size() / 4);
    std::memcpy(out.data(), bytes_.data(), bytes_.size());
    return out;
  }

 private:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  std::vector<unsigned char> bytes_;
};

// Predefined classes of the dialog manager, by atom.
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;
constexpr WORD kListBoxAtom = 0x0083;

DWORD EditStyles(unsigned style) {
  DWORD s = WS_TABSTOP;
  if (style & kEditMultiline) {
    // ES_WANTRETURN lets Enter start a new line instead of pressing the default button.
    s |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
  } else {
    s |= ES_AUTOHSCROLL;
  }
  if (style & kEditReadOnly) s |= ES_READONLY;
  if (style & kEditNumber) s |= ES_NUMBER;
  if (style & kEditPassword) s |= ES_PASSWORD;
  return s;
}

DWORD ListStyles(unsigned style) {
  // The models sort their own lists: the control never does.
  DWORD s = WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS;
  if (!(style & kListClipped)) s |= WS_HSCROLL;
  // The first flag that matches wins: a list marked both kListNoSelect and kListMultiple gets
  // LBS_NOSEL alone.
  if (style & kListNoSelect) {
    s |= LBS_NOSEL;
  } else if (style & kListMultiple) {
    s |= LBS_MULTIPLESEL;
  } else if (style & kListExtended) {
    s |= LBS_EXTENDEDSEL;
  }
  return s;
}

DWORD FrameStyles(DialogFrame frame) {
  // DS_SETFONT announces the font fields in the header. Without it Windows would read them as the
  // start of the first control.
  DWORD s = DS_SETFONT;
  switch (frame) {
    case DialogFrame::kModal:
      return s | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    case DialogFrame::kModeless:
      return s | DS_MODALFRAME | WS_POPUP | WS_CAPTION;
    case DialogFrame::kResizable:
      return s | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
             WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
    case DialogFrame::kPage:
      // DS_CONTROL makes the page act as part of its parent, so that Tab moves between the
      // controls of both.
      return s | DS_CONTROL | WS_CHILD | WS_CLIPSIBLINGS;
  }
  return s;
}

}  // namespace

std::vector<DWORD> BuildDialogTemplate(const DialogTemplate& tpl, DialogFrame frame) {
  TemplateWriter w;
  // DLGTEMPLATEEX
  w.Word(1);
  // The version 1 before it and this 0xFFFF identify the extended format; a plain DLGTEMPLATE
  // begins with its style instead.
  w.Word(0xFFFF);
  w.Dword(0);                    // help id
  w.Dword(WS_EX_CONTROLPARENT);  // ex style: Tab walks into the pages
  w.Dword(FrameStyles(frame));
  // Must equal the number of items the loop writes, as Windows reads exactly that many.
  w.Word(static_cast<WORD>(tpl.controls.size()));
  w.Short(0);
  w.Short(0);
  w.Short(static_cast<short>(tpl.width));
  w.Short(static_cast<short>(tpl.height));
  w.Word(0);  // the menu is attached after creation
  w.Word(0);  // the dialog class
  w.Text(windows::Widen(frame == DialogFrame::kPage ? std::string() : tpl.caption));
  // Size, weight, italic with charset, and face name follow in this order because DS_SETFONT is
  // set.
  w.Word(kDialogFontPoints);
  w.Word(FW_NORMAL);
  w.Word(MAKEWORD(FALSE, DEFAULT_CHARSET));  // italic, charset
  w.Text(kDialogFontName);

  bool previous_radio = false;
  for (const ControlTemplate& c : tpl.controls) {
    // Captions differ in length, so the previous item can end off a DWORD boundary.
    w.Align();
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD ex_style = 0;
    if (c.visible) style |= WS_VISIBLE;
    if (!c.enabled) style |= WS_DISABLED;
    WORD atom = 0;
    const wchar_t* class_name = nullptr;
    std::wstring caption = windows::Widen(c.caption);
    bool icon = false;
    switch (c.kind) {
      case ControlKind::kStatic:
        atom = kStaticAtom;
        // Texts of two lines and more wrap at word ends, one-line labels never.
        style |= SS_NOPREFIX | (c.height >= 16 ? SS_LEFT : SS_LEFTNOWORDWRAP);
        break;
      case ControlKind::kGroupBox:
        atom = kButtonAtom;
        style |= BS_GROUPBOX;
        break;
      case ControlKind::kEdit:
        atom = kEditAtom;
        style |= EditStyles(c.style);
        ex_style |= WS_EX_CLIENTEDGE;
        break;
      case ControlKind::kButton:
        atom = kButtonAtom;
        // The button with IDOK is drawn as the default one and answers Enter.
        style |= WS_TABSTOP | (c.id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        break;
      case ControlKind::kCheckBox:
        atom = kButtonAtom;
        style |= WS_TABSTOP | BS_3STATE;
        break;
      case ControlKind::kPushCheck:
        atom = kButtonAtom;
        style |= WS_TABSTOP | BS_CHECKBOX | BS_PUSHLIKE;
        break;
      case ControlKind::kRadio:
        atom = kButtonAtom;
        // A run of radios is one group for the arrow keys; the dialog checks them itself.
        style |= BS_RADIOBUTTON | (previous_radio ? 0 : WS_GROUP | WS_TABSTOP);
        break;
      case ControlKind::kListBox:
        atom = kListBoxAtom;
        style |= ListStyles(c.style);
        ex_style |= WS_EX_CLIENTEDGE;
        break;
      case ControlKind::kSpin:
        class_name = UPDOWN_CLASSW;
        style |= UDS_ARROWKEYS | UDS_NOTHOUSANDS;
        break;
      case ControlKind::kTab:
        class_name = WC_TABCONTROLW;
        style |= WS_TABSTOP;
        break;
      case ControlKind::kProgress:
        class_name = PROGRESS_CLASSW;
        style |= PBS_SMOOTH;
        break;
      case ControlKind::kIcon:
        atom = kStaticAtom;
        style |= SS_ICON | SS_CENTERIMAGE | SS_REALSIZECONTROL;
        icon = true;
        break;
    }
    // Of three radios in a row only the first gets WS_GROUP and WS_TABSTOP. Any other control in
    // between ends the run, and the next radio opens a new group.
    previous_radio = c.kind == ControlKind::kRadio;
    // DLGITEMTEMPLATEEX
    w.Dword(0);  // help id
    w.Dword(ex_style);
    w.Dword(style);
    w.Short(static_cast<short>(c.x));
    w.Short(static_cast<short>(c.y));
    w.Short(static_cast<short>(c.width));
    w.Short(static_cast<short>(c.height));
    // Controls without a positive id share -1, the customary id of controls that are never looked
    // up.
    w.Dword(c.id > 0 ? static_cast<DWORD>(c.id) : static_cast<DWORD>(-1));
    // The common controls have no predefined atom and are named by their class string.
    if (class_name) {
      w.Text(class_name);
    } else {
      w.Ordinal(atom);
    }
    if (icon) {
      // In place of a caption, an icon control carries the number of the icon resource it loads.
      w.Ordinal(kProgramIconResource);
    } else {
      w.Text(caption);
    }
    // The count ends the item and is required even when it is zero.
    w.Word(0);  // no creation data
  }
  return w.Finish();
}

}  // namespace tallyroll
