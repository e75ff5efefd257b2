// The window of long work that runs off the GUI thread: a line of progress ("第2040回 /
// 第2158回"), a busy bar and a 中止 button. The work runs on a worker thread while the event
// loop keeps the windows drawn and answering.
#pragma once

#include <functional>
#include <string_view>

#include "platform/prompter.h"

class QWidget;

namespace tallyroll {

inline constexpr char kTaskProgressObjectName[] = "taskProgress";
inline constexpr char kTaskStopButtonText[] = "中止";

// Returns once `work` has ended; a stop request only asks it to end early. An exception thrown
// by `work` is thrown again here, on the calling thread.
void RunWithProgressWindow(QWidget* owner, std::string_view caption,
                           const std::function<void(TaskProgress&)>& work);

}  // namespace tallyroll
