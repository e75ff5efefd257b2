// Long computations run on the one UI thread and hand on one pending message per step.
#pragma once

#include <functional>

namespace tallyroll {

// Lets the front end process one pending event: the window repaints and 計算中止 gets through;
// headless it runs the hook a script or a test installed.
void PumpOneMessage();

using PumpHook = std::function<void()>;
// Installs the hook PumpOneMessage calls; returns the previous one.
PumpHook SetPumpHook(PumpHook hook);

}  // namespace tallyroll
