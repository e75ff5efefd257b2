// The CPU time the calling thread has used: a time bound that other programs on a busy machine
// cannot push over.
#pragma once

#include <time.h>

#include <chrono>

namespace tallyroll {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLYROLL_TESTS_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TALLYROLL_TESTS_SANITIZED 1
#endif

// Sanitized builds (unoptimised, instrumented) run up to an order of magnitude slower, and so
// do unoptimised builds of any kind (a Debug build, with the compiler of either kind); the time
// bounds of the tests stretch with them, still far below what a quadratic pass would take.
#if defined(TALLYROLL_TESTS_SANITIZED)
inline constexpr int kTimeScale = 15;
#elif !defined(__OPTIMIZE__)
inline constexpr int kTimeScale = 10;
#elif defined(_WIN32)
// The Windows build's tests run under wine, whose work for a thread's system calls counts in
// the thread's time, and which measures it in scheduler ticks: a bound stretches by 5 there.
inline constexpr int kTimeScale = 5;
#else
inline constexpr int kTimeScale = 1;
#endif

inline std::chrono::nanoseconds ThreadCpuTime() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

}  // namespace tallyroll
