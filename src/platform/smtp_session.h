// Commands and replies over a connection libcurl has made (CURLOPT_CONNECT_ONLY): each write
// and each reply waits at most until its deadline and stops when asked to. Private to the SMTP
// transport.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace tallyroll {

class SmtpSession {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Outcome { kOk, kTimeout, kLost, kCancelled };

  struct Reply {
    int code = 0;
    std::string lines;  // the reply's lines joined by "\n", each cut at 500 characters
  };

  SmtpSession(CURL* handle, std::function<bool()> stop_requested)
      : handle_(handle), stop_requested_(std::move(stop_requested)) {}

  // Writes all bytes.
  Outcome Send(std::string_view bytes, Clock::time_point deadline);
  // Reads one whole reply (the lines "250-..." up to "250 ...").
  Outcome Read(Reply& reply, Clock::time_point deadline);

 private:
  // Waits until the socket can be read (or written) or a slice of time has passed; false when
  // the deadline has passed or a stop was asked for (outcome says which).
  bool Wait(bool for_write, Clock::time_point deadline, Outcome& outcome);

  CURL* handle_;
  std::function<bool()> stop_requested_;
  std::string pending_;  // bytes received after the last whole line
};

}  // namespace tallyroll
