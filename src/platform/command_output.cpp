/*
 * Runs a shell command with its output on a pipe, collects output until a newline, end of file,
 * the size cap or the deadline, then waits for the exit status before returning the line. One
 * deadline covers both reading and waiting. On a timeout the command's whole process group is
 * killed.
 */
#include "platform/command_output.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace tallyroll {
namespace {

using Clock = std::chrono::steady_clock;

// More than any password; a command that prints more is cut off here.
constexpr std::size_t kMaxOutput = 64 * 1024;

// A negative pid signals the process group, whose id equals the shell's pid because it was spawned
// with group 0. waitpid then reaps the shell, so no zombie stays behind.
void KillGroup(pid_t pid) {
  kill(-pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

}  // namespace

std::optional<std::string> FirstOutputLine(const std::string& command_line, int timeout_ms) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A group of its own, so that a timeout ends whatever the command line started.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  const char* argv[] = {"sh", "-c", command_line.c_str(), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // While the parent held this write end, read would not report end of file after the command
  // exits.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return std::nullopt;
  }

  std::string output;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  bool timed_out = false;
  while (output.find('\n') == std::string::npos && output.size() < kMaxOutput) {
    // Worked out anew in each round, so interrupted or partial reads do not extend the total time.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      timed_out = ready == 0;
      if (ready < 0) break;
      continue;
    }
    char buffer[4096];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // End of file also ends a last line that has no newline.
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  // A command that is still writing now gets a broken pipe instead of blocking on a full one.
  close(fds[0]);
  if (timed_out) {
    KillGroup(pid);
    return std::nullopt;
  }
  // The line is there; the command is given the rest of the time to end on its own.
  int status = 0;
  while (true) {
    // WNOHANG returns at once, which lets the loop check the deadline about every 10 ms.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return std::nullopt;
    if (Clock::now() >= deadline) {
      KillGroup(pid);
      return std::nullopt;
    }
    usleep(10000);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  // Without a newline, end is npos and substr takes the whole output. With "abc\r\nx" the line is
  // "abc\r", and the next step drops the carriage return.
  const std::size_t end = output.find('\n');
  std::string line = output.substr(0, end);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) return std::nullopt;
  return line;
}

}  // namespace tallyroll
