/*
 * Runs real shell commands through FirstOutputLine and compares the optional line it returns. A
 * line comes back only when the command exits with 0 in time and its first line is not empty; the
 * line end is dropped.
 */
#include "platform/command_output.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tallyroll {
namespace {

TEST(FirstOutputLine, TakesTheFirstLineOfACommandThatSucceeds) {
  const struct {
    const char* command;
    std::optional<std::string> line;
  } cases[] = {
      {"printf 'app pass word\\nsecond\\n'", "app pass word"},
      {"printf 'crlf\\r\\n'", "crlf"},
      {"printf 'no line end'", "no line end"},
      {"echo \"$((6 * 7))\" | cat", "42"},  // a shell command line, pipes included
      {"exit 3", std::nullopt},
      {"true", std::nullopt},
      {"printf '\\n'", std::nullopt},
      {"echo pw; exit 1", std::nullopt},
      {"read line; echo \"got:$line\"", "got:"},  // standard input is empty, not ours
      {"/nonexistent/program", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstOutputLine(c.command, 5000), c.line) << c.command;
}

TEST(FirstOutputLine, CommandThatDoesNotEndInTimeIsKilledWithWhatItStarted) {
  // The last command also leaves a background child, so stopping the shell alone would not be
  // enough.
  for (const char* command : {"sleep 30", "echo pw; sleep 30", "sleep 30 & sleep 30"}) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FirstOutputLine(command, 300), std::nullopt) << command;
    // Three seconds is far below the 30 of the sleeps, so waiting for a command to finish would
    // fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << command;
  }
}

}  // namespace
}  // namespace tallyroll
