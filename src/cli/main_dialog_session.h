// Runs one command on the main dialog as the window would show it: the application starts as
// usual (settings, load, the newest window), the command acts, and the dialog is left without
// saving.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace tallyroll {

class CTallyrollDlg;
class Control;
class ScriptedPrompter;

// Returns the end code of the application; `started` tells whether the dialog got as far as
// `act` (it does not when the archive is missing or damaged).
int RunOnMainDialog(ScriptedPrompter& prompter, const std::function<void(CTallyrollDlg&)>& act,
                    bool* started = nullptr);

// A control in the dump format of the scripts: a list as "[D/C]" and one line per item ("+" or
// " " for selected or not, then the text); any other control as "[D/C] TEXT" with " checked",
// " disabled" and " hidden" as they apply.
void DumpControl(std::ostream& out, const std::string& ref, const Control& control);

}  // namespace tallyroll
