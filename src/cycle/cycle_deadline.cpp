/*
 * One thread sleeps until the deadline or the destructor's wake-up, and the destructor waits for
 * that thread to end.
 */
#include "cycle/cycle_deadline.h"

namespace tallyroll {

CycleDeadline::CycleDeadline(std::chrono::seconds limit, std::function<void()> expired) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  thread_ = std::thread([this, deadline, expired = std::move(expired)] {
    std::unique_lock lock(mutex_);
    // False means the deadline passed with done_ still unset.
    if (!wake_.wait_until(lock, deadline, [this] { return done_; })) expired();
  });
}

CycleDeadline::~CycleDeadline() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

}  // namespace tallyroll
