// The CPU time the calling thread has used: a time bound that other programs on a busy machine
// cannot push over.
#pragma once

#include <time.h>

#include <chrono>

namespace tallyroll {

// Sanitized builds (unoptimised, instrumented) run up to an order of magnitude slower; the time
// bounds of the tests stretch with them, still far below what a quadratic pass would take.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kTimeScale = 15;
#else
inline constexpr int kTimeScale = 1;
#endif

inline std::chrono::nanoseconds ThreadCpuTime() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

}  // namespace tallyroll
