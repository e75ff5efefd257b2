// tallyroll.log in the program folder: one line per step of an unattended cycle, with the
// time, the step and its outcome, so that a user can read what ran while nobody watched.
#pragma once

#include <string>
#include <string_view>

namespace tallyroll {

inline constexpr char kCycleLogName[] = "tallyroll.log";
inline constexpr std::size_t kCycleLogRotateBytes = 1 << 20;

class CycleLog {
 public:
  explicit CycleLog(std::string path) : path_(std::move(path)) {}

  // "2026-12-18T20:30:00 fetch ok 第2131回から第2131回までの 1 回分を追加しました"; line ends
  // inside the outcome become blanks. False when the log cannot be written.
  bool Write(std::string_view step, bool ok, std::string_view outcome);

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace tallyroll
