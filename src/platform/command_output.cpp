#include "platform/command_output.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

extern char** environ;

namespace tallyroll {
namespace {

using Clock = std::chrono::steady_clock;

// More than any password; a longer first line is refused.
constexpr std::size_t kMaxLine = 64 * 1024;
// What the command may print in all; the rest after the first line is read and thrown away, so
// that a command printing more than the pipe holds is not cut off by SIGPIPE.
constexpr std::size_t kMaxOutput = 1024 * 1024;
// How often a command whose output has ended is looked at while it still runs.
constexpr int kSliceMs = 10;

// True once the command's shell has ended. It stays a zombie until it is reaped, which keeps
// its process group's id from being reused while the group is ended.
bool LeaderEnded(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

// The command's output as it is read: the first line kept, the rest only counted.
struct Output {
  std::string line;
  bool line_ended = false;
  std::size_t total = 0;
  bool too_much = false;

  void Take(const char* bytes, std::size_t n) {
    total += n;
    if (!line_ended) {
      const char* end = std::find(bytes, bytes + n, '\n');
      line.append(bytes, end);
      line_ended = end != bytes + n;
      if (line.size() > kMaxLine) too_much = true;
    }
    if (total > kMaxOutput) too_much = true;
  }
};

// Reads whatever the pipe holds now; false at its end (every writer has closed it).
bool ReadAvailable(int fd, Output& output) {
  char buffer[16384];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      output.Take(buffer, static_cast<std::size_t>(n));
      if (output.too_much) return true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;
  }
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
  // A group of its own, so that whatever the command line started can be ended with it.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  const char* argv[] = {"sh", "-c", command_line.c_str(), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return std::nullopt;
  }
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);

  // The command runs until its shell ends, within the time limit and the output cap; a child
  // left running in the background (holding the pipe open or not) does not keep it waiting.
  Output output;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  bool open = true;
  bool ended = false;
  bool timed_out = false;
  for (;;) {
    // Looked at before the read, so that everything the shell wrote is in the pipe by then.
    ended = LeaderEnded(pid);
    if (open) open = ReadAvailable(fds[0], output);
    if (ended || output.too_much) break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    const int wait_ms = static_cast<int>(std::min<long long>(left, kSliceMs));
    if (open) {
      pollfd p{fds[0], POLLIN, 0};
      poll(&p, 1, wait_ms);
    } else {
      usleep(static_cast<useconds_t>(wait_ms) * 1000);
    }
  }
  close(fds[0]);
  // The whole group ends here: children such as `sleep 300 &` do not outlive the command.
  kill(-pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (timed_out || output.too_much || !ended) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  std::string line = std::move(output.line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.empty()) return std::nullopt;
  return line;
}

}  // namespace tallyroll
