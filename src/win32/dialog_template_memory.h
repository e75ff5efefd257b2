// A DialogTemplate as the in-memory extended dialog template Windows builds dialogs from.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/dialog_template.h"

namespace tallyroll {

// How the realised window stands among the others.
enum class DialogFrame {
  kModal,      // caption, close box, system menu
  kModeless,   // caption only: it closes itself
  kResizable,  // a modal window that grows: sizing border, minimise and maximise boxes
  kPage,       // a child page inside a tab control of its parent
};

// The font every dialog is laid out in, and the monospaced one of the lists.
inline constexpr wchar_t kDialogFontName[] = L"MS UI Gothic";
inline constexpr wchar_t kMonospaceFontName[] = L"MS Gothic";
inline constexpr int kDialogFontPoints = 9;

// The template's bytes, DWORD-aligned (a vector of DWORDs), ready for
// CreateDialogIndirectParamW. Controls start hidden or disabled as the template says; check
// boxes and radios do not toggle themselves, the models own their state.
std::vector<DWORD> BuildDialogTemplate(const DialogTemplate& tpl, DialogFrame frame);

// The resource number of the program's icon.
inline constexpr int kProgramIconResource = 128;

}  // namespace tallyroll
