// The application loop: one main dialog per turn, acted upon by its end code.
#pragma once

namespace tallyroll {

class Prompter;

// What the caller should know about a run besides its end code.
struct AppRunOutcome {
  bool settings_not_saved = false;  // 保存して終了 was chosen and the save failed
};

// Runs main dialogs until one ends with a code that ends the program; returns that code. A
// settings file that cannot be read is named at the start; the run goes on with the defaults.
int RunTallyrollApp(Prompter& prompter, AppRunOutcome* outcome = nullptr);

}  // namespace tallyroll
