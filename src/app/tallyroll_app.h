// The application loop: one main dialog per turn, acted upon by its end code.
#pragma once

namespace tallyroll {

class Prompter;

// Runs main dialogs until one ends with a code that ends the program; returns that code.
int RunTallyrollApp(Prompter& prompter);

}  // namespace tallyroll
