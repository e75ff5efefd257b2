// The window of long work that runs off the GUI thread: a line of progress ("第2040回 /
// 第2158回"), a busy bar and a 中止 button. The work runs on a worker thread while the GUI
// thread keeps the windows drawn and answering.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "platform/task_progress.h"

namespace tallyroll::win32 {

inline constexpr char kTaskStopButtonText[] = "中止";

// Returns once `work` has ended; 中止, Esc and the close box only ask it to end early. An
// exception thrown by `work` is thrown again here, on the calling thread.
void RunWithProgressWindow(HWND owner, std::string_view caption,
                           const std::function<void(TaskProgress&)>& work);

}  // namespace tallyroll::win32
