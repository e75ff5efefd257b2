// What long work sees of the window that shows its progress, without the rest of the prompter:
// the layers below the screens take it to report and to hear 中止.
#pragma once

#include <string_view>

namespace tallyroll {

// What long work running under RunWithProgress sees of its progress window. Both calls may
// come from any thread.
class TaskProgress {
 public:
  virtual ~TaskProgress() = default;
  // The line the window shows, e.g. "第2040回 / 第2158回".
  virtual void Report(std::string_view text) {}
  // True once the user pressed 中止.
  virtual bool StopRequested() const { return false; }
};

}  // namespace tallyroll
