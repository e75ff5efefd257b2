#include "platform/pump.h"

#include <utility>

namespace tallyroll {
namespace {
PumpHook& Hook() {
  static PumpHook hook;
  return hook;
}
bool& Inside() {
  static bool inside = false;
  return inside;
}
}  // namespace

void PumpOneMessage() {
  // A handler run from inside a pump must not pump again into itself.
  if (Inside() || !Hook()) return;
  Inside() = true;
  PumpHook hook = Hook();
  hook();
  Inside() = false;
}

PumpHook SetPumpHook(PumpHook hook) {
  return std::exchange(Hook(), std::move(hook));
}

}  // namespace tallyroll
