// The message loops of the Win32 front end: the local loop of a modal window and one pass over
// the pending messages for work that runs on the GUI thread.
#pragma once

#include <windows.h>

#include <functional>

namespace tallyroll::win32 {

// Routes one message: the main window's keys, the dialog manager's keyboard handling, then the
// window procedure.
void DispatchOne(MSG& msg);
// Handles messages until `done` is true (checked after every message) or the program quits.
void RunLoopUntil(const std::function<bool()>& done);
// Handles the messages pending now, without waiting.
void HandlePendingMessages();

}  // namespace tallyroll::win32
