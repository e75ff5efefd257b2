// The systemd user units that run the cycle after every draw pass systemd's own check.
#include <gtest/gtest.h>

#include <filesystem>

#include "cycle/cycle_deadline.h"
#include "platform/fileio.h"
#include "support/run_command.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// Fills the program's path into the service template, checks a few settings of both units as text,
// then has systemd-analyze judge copies of them in a temporary folder. It is skipped where that
// tool is not installed.
TEST(SystemdUnits, ServiceAndTimerPassSystemdAnalyzeVerify) {
  const std::string analyze = "/usr/bin/systemd-analyze";
  if (!std::filesystem::exists(analyze)) GTEST_SKIP() << "systemd-analyze is not installed";
  const std::string dist = std::string(TALLYROLL_SOURCE_DIR) + "/dist/systemd/";
  // An unreadable file becomes empty text, and the placeholder assertion then stops the test.
  std::string service = ReadFileBytes(dist + "tallyroll-cycle.service.in").value_or("");
  const std::string timer = ReadFileBytes(dist + "tallyroll-cycle.timer").value_or("");
  const std::string placeholder = "@TALLYROLL_CLI_PATH@";
  const std::size_t at = service.find(placeholder);
  ASSERT_NE(at, std::string::npos);
  service.replace(at, placeholder.size(), CliPath());
  EXPECT_NE(timer.find("OnCalendar=Mon,Thu *-*-* 20:30:00 Asia/Tokyo\n"), std::string::npos);
  EXPECT_NE(timer.find("Persistent=true\n"), std::string::npos);
  // systemd ends a hung run, but only after the cycle's own deadline, which logs why.
  const std::string timeout = "\nTimeoutStartSec=";
  const std::size_t limit = service.find(timeout);
  ASSERT_NE(limit, std::string::npos);
  // The match begins with a newline itself, so the search for the end of the line starts one
  // character later.
  const std::string minutes = service.substr(
      limit + timeout.size(), service.find('\n', limit + 1) - limit - timeout.size());
  // The conversion below holds for minutes only: std::stoi stops at "min", so "10min" would give
  // 10 * 60 = 600 seconds.
  ASSERT_TRUE(minutes.ends_with("min")) << minutes;
  EXPECT_GT(std::stoi(minutes) * 60, kCycleDeadlineSeconds) << minutes;

  TempHome dir;
  ASSERT_TRUE(WriteFileAtomically(dir.File("tallyroll-cycle.service"), service));
  ASSERT_TRUE(WriteFileAtomically(dir.File("tallyroll-cycle.timer"), timer));
  CommandResult r = RunCommand(
      analyze, {"verify", dir.File("tallyroll-cycle.service"), dir.File("tallyroll-cycle.timer")});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
}

}  // namespace
}  // namespace tallyroll
