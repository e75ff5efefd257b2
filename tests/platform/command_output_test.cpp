#include "platform/command_output.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/fileio.h"
#include "support/temp_home.h"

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

// Whether the process still runs (a zombie that nobody has reaped yet has ended), given a short
// while for a kill to take effect.
bool StillRunning(int pid) {
  for (int i = 0; i < 500; ++i) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return false;
    const std::size_t paren = text.rfind(')');
    if (paren == std::string::npos || paren + 2 >= text.size() || text[paren + 2] == 'Z')
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(FirstOutputLine, WhatTheCommandStartedEndsWithIt) {
  TempHome home;
  const std::string pid_file = home.File("child.pid");
  // A background child holding the pipe, and one that let go of it; both in the command's group.
  for (const char* child : {"sleep 300 &", "sleep 300 >/dev/null &"}) {
    const std::string command = std::string(child) + " echo $! >'" + pid_file + "'; echo pw";
    EXPECT_EQ(FirstOutputLine(command, 5000), "pw") << command;
    const int pid = std::stoi(ReadFileBytes(pid_file).value_or("0"));
    ASSERT_GT(pid, 0) << command;
    EXPECT_FALSE(StillRunning(pid)) << command;
    if (StillRunning(pid)) ::kill(pid, SIGKILL);
  }
}

TEST(FirstOutputLine, OutputAfterTheLineIsReadUpToALimit) {
  const struct {
    const char* command;
    std::optional<std::string> line;
  } cases[] = {
      // More than a pipe holds after the line: read and thrown away, not cut off by SIGPIPE.
      {"echo pw; head -c 300000 /dev/zero", "pw"},
      {"echo pw; head -c 300000 /dev/zero; exit 4", std::nullopt},
      // Without end, or a first line beyond any password: refused once the limit is passed.
      {"echo pw; yes", std::nullopt},
      {"head -c 100000 /dev/zero | tr '\\0' a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstOutputLine(c.command, 20000), c.line) << c.command;
}

}  // namespace
}  // namespace tallyroll
