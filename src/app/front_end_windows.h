// Menu commands whose window only a front end with a screen can show (charts, editable
// tables). The Qt window registers how it opens each; where none is registered (the command
// line) the command tells the user where to turn instead.
#pragma once

#include <functional>

namespace tallyroll {

class CTallyrollDlg;

using FrontEndWindowOpener = std::function<void(CTallyrollDlg& main)>;

// Replaces the opener of `command` (an empty opener removes it).
void SetFrontEndWindow(int command, FrontEndWindowOpener opener);
// Opens the window of `command`; false when no front end registered one.
bool OpenFrontEndWindow(int command, CTallyrollDlg& main);

}  // namespace tallyroll
