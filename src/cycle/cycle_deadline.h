// A limit on the whole unattended cycle: a step that hangs (a server that never answers, a
// file that never ends) must not hold the program folder, and its lock, until somebody looks.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tallyroll {

// The cycle's limit when none is given: far above a fetch, a batch and a mail together.
inline constexpr int kCycleDeadlineSeconds = 3600;

class CycleDeadline {
 public:
  // Calls `expired` on a thread of its own once `limit` has passed, unless destroyed first.
  CycleDeadline(std::chrono::seconds limit, std::function<void()> expired);
  ~CycleDeadline();
  CycleDeadline(const CycleDeadline&) = delete;
  CycleDeadline& operator=(const CycleDeadline&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace tallyroll
