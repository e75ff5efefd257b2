/*
 * Runs a Python script as a child process and learns its port from a file the script writes. Start
 * spawns the child with a pipe as its standard input and polls until the port is there, the child
 * has ended or the time is up. Stop closes the pipe and ends the child; the destructor calls it
 * before removing the folder that holds the port file and the log.
 */
#include "support/python_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace tallyroll {
namespace {

using Clock = std::chrono::steady_clock;

// The system interpreter carries Debian's Python packages (aiosmtpd); a PATH python may not.
std::string Python() {
  if (access("/usr/bin/python3", X_OK) == 0) return "/usr/bin/python3";
  return "python3";
}

// Tries a real loopback connection and closes it at once, so the server sees a short visit without
// data.
bool PortAccepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

PythonServer::PythonServer(const std::string& name) {
  std::string folder = "/tmp/tallyroll-" + name + "-XXXXXX";
  // mkdtemp replaces the Xs in place, so the string holds the real name afterwards. On failure
  // folder_ stays empty, which makes Start return false with this error kept.
  if (!mkdtemp(folder.data())) {
    error_ = "cannot create a temporary folder";
    return;
  }
  folder_ = folder;
}

PythonServer::~PythonServer() {
  Stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

bool PythonServer::Start(const std::string& script, std::vector<std::string> args,
                         std::chrono::seconds wait, bool until_accepting) {
  if (folder_.empty()) return false;
  const std::string port_file = folder_ + "/port";
  const std::string log_file = folder_ + "/server.err";
  int pipe_fds[2];
  // Close-on-exec keeps the write end out of the child; holding a copy, it would never see its own
  // input end. The dup2 onto descriptor 0 clears the flag for the read end.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    error_ = "cannot create a pipe";
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, log_file.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  // Must come after descriptor 1 is opened on the log, so that errors land there too.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const std::string python = Python();
  args.insert(args.begin(),
              {python, std::string(TALLYROLL_SOURCE_DIR) + "/tests/support/" + script});
  args.insert(args.end(), {"--port-file", port_file});
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change from here until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, python.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[0]);
  if (rc != 0) {
    close(pipe_fds[1]);
    error_ = "cannot start " + python;
    return false;
  }
  pid_ = pid;
  stdin_pipe_ = pipe_fds[1];
  const auto deadline = Clock::now() + wait;
  while (Clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // waitpid has already reaped the child; clearing the id keeps Stop from signalling a number
      // that may be reused, so it only closes the pipe.
      pid_ = -1;
      error_ = script + " ended at start: " + ReadWholeFile(log_file);
      Stop();
      return false;
    }
    if (std::filesystem::exists(port_file)) {
      // A file still empty gives 0, which counts as not ready and is tried again after the pause.
      port_ = std::atoi(ReadWholeFile(port_file).c_str());
      if (port_ > 0 && (!until_accepting || PortAccepts(port_))) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  error_ = script + " did not start in time: " + ReadWholeFile(log_file);
  Stop();
  return false;
}

// Asks first, by closing the input and sending SIGTERM, and kills after three seconds. The last
// waitpid may block, but SIGKILL cannot be ignored, and it leaves no zombie. A second call finds
// both fields at -1 and does nothing.
void PythonServer::Stop() {
  if (stdin_pipe_ >= 0) {
    close(stdin_pipe_);
    stdin_pipe_ = -1;
  }
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  int status = 0;
  while (Clock::now() < deadline) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace tallyroll
