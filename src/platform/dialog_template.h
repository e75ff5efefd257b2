// Dialog and menu templates: the resource data from which both front ends build a dialog.
#pragma once

#include <string>
#include <vector>

namespace tallyroll {

enum class ControlKind {
  kStatic,     // label or frame text
  kGroupBox,   // frame with caption
  kEdit,       // single-line edit
  kButton,     // push button
  kCheckBox,   // check box
  kPushCheck,  // check box drawn as a push button
  kRadio,      // radio button (auto group by consecutive radios)
  kListBox,    // list box
  kSpin,       // up-down control attached to a buddy edit
  kTab,        // tab control
  kProgress,   // progress bar
  kIcon,       // the program's icon (resource 128)
};

// List box styles.
enum ListStyle : unsigned {
  kListSingle = 0,
  kListExtended = 1u << 0,  // shift/ctrl multi-selection
  kListMultiple = 1u << 1,  // each click toggles
  kListSorted = 1u << 2,    // AddString inserts in order
  kListNoSelect = 1u << 3,  // display only
  kListClipped = 1u << 4,   // text beyond the list's width is cut off, never scrolled to
};

// Edit styles.
enum EditStyle : unsigned {
  kEditNormal = 0,
  kEditReadOnly = 1u << 0,
  kEditNumber = 1u << 1,
  kEditMultiline = 1u << 2,
  kEditPassword = 1u << 3,  // shows placeholders instead of the characters typed
};

struct ControlTemplate {
  int id = -1;  // -1 for static texts without identifier
  ControlKind kind = ControlKind::kStatic;
  std::string caption;
  int x = 0, y = 0, width = 0, height = 0;  // dialog units
  unsigned style = 0;                       // ListStyle / EditStyle bits
  int buddy = 0;                            // spin buttons: the edit they step
  bool visible = true;
  bool enabled = true;
  bool monospace = false;  // lists and framed tables use the half-width-ASCII monospaced font
};

struct DialogTemplate {
  int id = 0;
  std::string caption;
  int width = 0, height = 0;  // dialog units
  int menu = 0;               // menu resource, 0 for none
  bool child = false;         // a page living inside a tab control
  std::vector<ControlTemplate> controls;
};

struct MenuItem {
  std::string caption;  // empty for a separator
  int command = 0;
  std::vector<MenuItem> items;  // non-empty for a pop-up
};

struct MenuTemplate {
  int id = 0;
  std::vector<MenuItem> items;
};

}  // namespace tallyroll
