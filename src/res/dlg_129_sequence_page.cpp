#include "res/templates.h"

namespace tallyroll {
namespace {

using K = ControlKind;

ControlTemplate C(int id, K kind, const char* caption, int x, int y, int w, int h,
                  unsigned style = 0) {
  ControlTemplate t;
  t.id = id;
  t.kind = kind;
  t.caption = caption;
  t.x = x;
  t.y = y;
  t.width = w;
  t.height = h;
  t.style = style;
  t.monospace = kind == K::kListBox;
  return t;
}

// " 数 列 ": the seven sequences side by side, each with its caption button above it, the row
// summary to their right and the 切替 toggle.
DialogTemplate Build() {
  DialogTemplate d;
  d.id = 129;
  d.width = 434;
  d.height = 210;
  d.child = true;
  static const int kLists[7] = {1002, 1003, 1004, 1005, 1006, 1007, 1024};
  for (int k = 0; k < 7; ++k) {
    d.controls.push_back(C(1054 + k, K::kCheckBox, "", 4 + 48 * k, 2, 44, 10));
  }
  for (int k = 0; k < 7; ++k) {
    d.controls.push_back(C(kLists[k], K::kListBox, "", 4 + 48 * k, 14, 44, 192, kListExtended));
  }
  d.controls.push_back(C(1034, K::kListBox, "", 340, 14, 40, 192, kListExtended));
  d.controls.push_back(C(1015, K::kButton, "切替", 386, 14, 44, 14));
  return d;
}

}  // namespace

const DialogTemplate& SequencePageTemplate() {
  static const DialogTemplate tpl = Build();
  return tpl;
}

}  // namespace tallyroll
