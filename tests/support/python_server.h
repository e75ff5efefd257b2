// A test server written in Python (a script beside this file) run as a child process in a
// temporary folder of its own: it writes the port it listens on into a file once it is ready,
// and ends when its standard input closes. The real servers of the tests stand on this.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace tallyroll {

class PythonServer {
 public:
  // Makes the server's folder, /tmp/tallyroll-`name`-XXXXXX.
  explicit PythonServer(const std::string& name);
  ~PythonServer();  // stops the server and removes its folder
  PythonServer(const PythonServer&) = delete;
  PythonServer& operator=(const PythonServer&) = delete;

  // Runs tests/support/`script` with `args` and "--port-file FILE", its output going to a log
  // in the folder, and waits up to `wait` for the port (with `until_accepting`, until a
  // connection to it succeeds). False, with error() saying why, when it did not come.
  bool Start(const std::string& script, std::vector<std::string> args, std::chrono::seconds wait,
             bool until_accepting);
  void Stop();

  const std::string& folder() const { return folder_; }
  int port() const { return port_; }
  bool running() const { return pid_ > 0; }
  const std::string& error() const { return error_; }

 private:
  std::string folder_;
  std::string error_;
  pid_t pid_ = -1;
  int stdin_pipe_ = -1;
  int port_ = 0;
};

// The whole of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace tallyroll
