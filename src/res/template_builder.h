// Small helpers the dialog templates are written with.
#pragma once

#include <string>

#include "platform/dialog_template.h"

namespace tallyroll {

// One control of a template. List boxes show their lines in the monospaced font, so that
// framed rows line up.
inline ControlTemplate MakeControl(int id, ControlKind kind, std::string caption, int x, int y,
                                   int width, int height, unsigned style = 0, bool visible = true) {
  ControlTemplate t;
  t.id = id;
  t.kind = kind;
  t.caption = std::move(caption);
  t.x = x;
  t.y = y;
  t.width = width;
  t.height = height;
  t.style = style;
  t.visible = visible;
  t.monospace = kind == ControlKind::kListBox;
  return t;
}

// The same control, hidden when the dialog opens.
inline ControlTemplate Hidden(ControlTemplate t) {
  t.visible = false;
  return t;
}

// An up-down control stepping the edit `buddy`.
inline ControlTemplate SpinFor(int id, int buddy, int x, int y, int height = 13) {
  ControlTemplate t = MakeControl(id, ControlKind::kSpin, "", x, y, 10, height);
  t.buddy = buddy;
  return t;
}

}  // namespace tallyroll
