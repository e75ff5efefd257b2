// Included first in every file of the Windows build (-include).
#pragma once

// Windows has no ifunc to pick a function clone when the program is loaded: a function marked
// [[gnu::target_clones(...)]] is built once, for the baseline processor. The wide paths the
// program picks itself at run time stay as they are.
#define target_clones(...) unused
