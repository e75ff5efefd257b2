#include "support/tls_http_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace tallyroll {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Python() {
  if (access("/usr/bin/python3", X_OK) == 0) return "/usr/bin/python3";
  return "python3";
}

}  // namespace

TlsHttpServer::TlsHttpServer(const std::string& root_folder) {
  char folder[] = "/tmp/tallyroll-tls-XXXXXX";
  if (!mkdtemp(folder)) {
    error_ = "cannot create a temporary folder";
    return;
  }
  folder_ = folder;
  const std::string script =
      std::string(TALLYROLL_SOURCE_DIR) + "/tests/support/tls_http_server.py";
  const std::string port_file = folder_ + "/port";
  const std::string log_file = folder_ + "/server.err";
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    error_ = "cannot create a pipe";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, log_file.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const std::string python = Python();
  std::vector<std::string> args = {python,    script,  "--root",      root_folder,
                                   "--store", folder_, "--port-file", port_file};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, python.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[0]);
  if (rc != 0) {
    close(pipe_fds[1]);
    error_ = "cannot start " + python;
    return;
  }
  pid_ = pid;
  stdin_pipe_ = pipe_fds[1];
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      error_ = "the HTTPS server ended at start: " + ReadAll(log_file);
      Stop();
      return;
    }
    if (fs::exists(port_file)) {
      port_ = std::atoi(ReadAll(port_file).c_str());
      if (port_ > 0) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  error_ = "the HTTPS server did not start in time: " + ReadAll(log_file);
  Stop();
}

TlsHttpServer::~TlsHttpServer() {
  Stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

std::string TlsHttpServer::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void TlsHttpServer::Stop() {
  if (stdin_pipe_ >= 0) {
    close(stdin_pipe_);
    stdin_pipe_ = -1;
  }
  if (pid_ <= 0) return;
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
