/*
 * Runs the Python SMTP server as a child process and manages its life from start to clean-up. The
 * constructor creates a temporary folder, spawns the script with its options, then polls until the
 * port file names a port that accepts connections; on failure it leaves a reason in error_. That
 * folder is the channel between the two processes: port, server output, session log and stored
 * mails are files in it. Messages and SessionLog read those files afresh at each call, so they
 * also work after Stop, until the destructor removes the folder.
 */
#include "support/smtp_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program. The child is given the test's own environment.
extern char** environ;

namespace tallyroll {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// These words are the script's --mode values, so a new mode has to be added on both sides.
const char* ModeName(SmtpTestServer::Mode mode) {
  switch (mode) {
    case SmtpTestServer::Mode::kAccept:
      return "accept";
    case SmtpTestServer::Mode::kRefuseMail:
      return "refuse-mail";
    case SmtpTestServer::Mode::kAuth553:
      return "auth-553";
    case SmtpTestServer::Mode::kRefuseRcpt:
      return "refuse-rcpt";
    case SmtpTestServer::Mode::kRefuseData:
      return "refuse-data";
    case SmtpTestServer::Mode::kRefuseMessage:
      return "refuse-message";
    case SmtpTestServer::Mode::kStallData:
      return "stall-data";
    case SmtpTestServer::Mode::kStallGreeting:
      return "stall-greeting";
    case SmtpTestServer::Mode::kCloseGreeting:
      return "close-greeting";
    case SmtpTestServer::Mode::kMultilineHelo:
      return "multiline-helo";
  }
  return "accept";
}

// A file that can't be opened reads as an empty string, so callers need no check of their own.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The system interpreter carries the Debian aiosmtpd package; a PATH python may not.
std::string Python() {
  if (access("/usr/bin/python3", X_OK) == 0) return "/usr/bin/python3";
  return "python3";
}

// Makes a full connection and drops it at once, so the server sees one client that sends nothing
// before the test's own.
bool PortAccepts(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

const char* TlsName(SmtpTestServer::Tls tls) {
  switch (tls) {
    case SmtpTestServer::Tls::kStartTls:
      return "starttls";
    case SmtpTestServer::Tls::kImplicit:
      return "implicit";
    case SmtpTestServer::Tls::kNone:
      break;
  }
  return "none";
}

}  // namespace

SmtpTestServer::SmtpTestServer(Mode mode, Tls tls, const std::string& login,
                               const std::string& mechanism) {
  // mkdtemp writes the final name over the X characters, so this has to be a writable array.
  char folder[] = "/tmp/tallyroll-smtp-XXXXXX";
  if (!mkdtemp(folder)) {
    error_ = "cannot create a temporary folder";
    return;
  }
  folder_ = folder;
  const std::string script = std::string(TALLYROLL_SOURCE_DIR) + "/tests/support/smtp_server.py";
  const std::string port_file = folder_ + "/port";
  const std::string log_file = folder_ + "/server.err";

  int pipe_fds[2];
  // Close-on-exec keeps the write end out of the child; if the child held a copy, closing ours
  // would not end its input. The copy made on descriptor 0 below doesn't inherit the flag.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    error_ = "cannot create a pipe";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, log_file.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  // Standard error joins standard output in the log file, whose text is quoted in error_ when the
  // start fails.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const std::string python = Python();
  std::vector<std::string> args = {
      python,    script,   "--port-file",       port_file, "--store",
      folder_,   "--mode", ModeName(mode),      "--tls",   TlsName(tls),
      "--login", login,    "--login-mechanism", mechanism};
  std::vector<char*> argv;
  // argv only points into the strings of args, so args must not change until the spawn is done.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // The variant with "p" searches PATH, which the bare "python3" fallback needs.
  int rc = posix_spawnp(&pid, python.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[0]);
  if (rc != 0) {
    close(pipe_fds[1]);
    error_ = "cannot start " + python;
    return;
  }
  pid_ = pid;
  // Held open for as long as the server should run; Stop closes it, which the child sees as the
  // end of its standard input.
  stdin_pipe_ = pipe_fds[1];

  const auto deadline = Clock::now() + std::chrono::seconds(15);
  while (Clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // waitpid has already collected the child, so its id must be forgotten before Stop, which
      // then only closes the pipe and signals nobody.
      pid_ = -1;
      error_ = "the SMTP server ended at start: " + ReadAll(log_file);
      Stop();
      return;
    }
    if (fs::exists(port_file)) {
      // The file may exist before its number is written. Empty text gives 0, and the loop simply
      // tries again.
      port_ = std::atoi(ReadAll(port_file).c_str());
      if (port_ > 0 && PortAccepts(port_)) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // After 15 seconds without an accepting port, the log is quoted and the child is stopped, so
  // running() is false whenever error_ is set.
  error_ = "the SMTP server did not start in time: " + ReadAll(log_file);
  Stop();
}

SmtpTestServer::~SmtpTestServer() {
  // The server has to be gone before its folder is removed, or it could still be writing there.
  Stop();
  if (!folder_.empty()) {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

std::string SmtpTestServer::address() const {
  return "127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> SmtpTestServer::Messages() const {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    if (entry.path().extension() == ".eml") files.push_back(entry.path());
  }
  // Directory order is unspecified; sorting by path makes the order of the messages follow their
  // file names.
  std::sort(files.begin(), files.end());
  std::vector<std::string> messages;
  for (const fs::path& file : files) messages.push_back(ReadAll(file));
  return messages;
}

std::vector<std::string> SmtpTestServer::SessionLog() const {
  std::vector<std::string> lines;
  std::istringstream in(ReadAll(fs::path(folder_) / "session.log"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Ends the child in steps: end of input, SIGTERM, up to three seconds of waiting, then SIGKILL.
// Each path collects the child, so no zombie is left. A second call does nothing, which lets a
// test stop the server before the destructor does.
void SmtpTestServer::Stop() {
  if (stdin_pipe_ >= 0) {
    close(stdin_pipe_);
    stdin_pipe_ = -1;
  }
  // This check also protects the test run: kill with -1 would signal each process the user may
  // signal.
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

// Gives 0 when no port could be had. The socket is bound but never listens, so a connection to the
// port is refused unless something else takes it.
int SmtpTestServer::UnusedPort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // Port 0 lets the kernel choose; getsockname then tells which port it picked.
  addr.sin_port = 0;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    port = ntohs(addr.sin_port);
  }
  close(fd);
  return port;
}

}  // namespace tallyroll
