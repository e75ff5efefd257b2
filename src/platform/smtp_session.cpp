/*
 * Sends commands and reads replies through libcurl's easy_send and easy_recv, which do not block.
 * When either answers CURLE_AGAIN, Send and Read call Wait, which checks the stop request and the
 * deadline, pauses for about one slice at most, and lets them try again. Bytes that follow a
 * finished reply stay in pending_ for the next Read.
 */
#include "platform/smtp_session.h"

#include <algorithm>
#include <cctype>

#include "platform/curl_api.h"
#include "platform/socket_wait.h"

namespace tallyroll {
namespace {

// How often a wait looks at the stop request.
constexpr auto kSlice = std::chrono::milliseconds(100);

// Leaves code untouched when it returns false; "250-SIZE" gives 2 * 100 + 5 * 10 + 0 = 250.
bool ReplyCodeAt(std::string_view line, int& code) {
  if (line.size() < 3 || !std::all_of(line.begin(), line.begin() + 3, [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      }))
    return false;
  code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
  return true;
}

}  // namespace

// True only means "try again": the slice may have passed with the socket still not ready.
bool SmtpSession::Wait(bool for_write, Clock::time_point deadline, Outcome& outcome) {
  if (stop_requested_ && stop_requested_()) {
    outcome = Outcome::kCancelled;
    return false;
  }
  const Clock::time_point now = Clock::now();
  if (now >= deadline) {
    outcome = Outcome::kTimeout;
    return false;
  }
  curl_socket_t socket = CURL_SOCKET_BAD;
  if (Curl().easy_getinfo(handle_, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK ||
      socket == CURL_SOCKET_BAD) {
    outcome = Outcome::kLost;
    return false;
  }
  const auto wait = std::min<Clock::duration>(kSlice, deadline - now);
  // The cast drops fractions, so with 0.4 ms left the added 1 avoids a zero wait.
  WaitForSocket(
      socket, for_write,
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()) + 1);
  return true;
}

SmtpSession::Outcome SmtpSession::Send(std::string_view bytes, Clock::time_point deadline) {
  Outcome outcome = Outcome::kOk;
  while (!bytes.empty()) {
    std::size_t sent = 0;
    const CURLcode code = Curl().easy_send(handle_, bytes.data(), bytes.size(), &sent);
    if (code == CURLE_AGAIN) {
      if (!Wait(true, deadline, outcome)) return outcome;
      continue;
    }
    if (code != CURLE_OK) return Outcome::kLost;
    // easy_send may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(sent);
  }
  return Outcome::kOk;
}

SmtpSession::Outcome SmtpSession::Read(Reply& reply, Clock::time_point deadline) {
  reply = Reply{};
  Outcome outcome = Outcome::kOk;
  while (true) {
    // Whole lines first: a reply may already be here.
    std::size_t end;
    while ((end = pending_.find('\n')) != std::string::npos) {
      std::string_view line(pending_.data(), end);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      int code = 0;
      const bool coded = ReplyCodeAt(line, code);
      // "250-SIZE" announces more lines, while "250 OK" or a bare "250" ends the reply.
      const bool last = coded && (line.size() == 3 || line[3] == ' ');
      if (!line.empty()) {
        if (!reply.lines.empty()) reply.lines += '\n';
        reply.lines.append(line.substr(0, 500));
      }
      if (coded) reply.code = code;
      // line points into pending_, so the erase must follow the last use of its characters.
      pending_.erase(0, end + 1);
      // A non-empty line without a code also ends the reply, with code still 0 if no coded line
      // came before.
      if (last || (!coded && !line.empty())) return Outcome::kOk;
    }
    // A server that talks without end is not waited for.
    if (pending_.size() > 64 * 1024) return Outcome::kLost;
    char buffer[4096];
    std::size_t got = 0;
    const CURLcode code = Curl().easy_recv(handle_, buffer, sizeof buffer, &got);
    if (code == CURLE_AGAIN) {
      if (!Wait(false, deadline, outcome)) return outcome;
      continue;
    }
    // Zero bytes with CURLE_OK means that the peer closed the connection.
    if (code != CURLE_OK || got == 0) return Outcome::kLost;
    pending_.append(buffer, got);
  }
}

}  // namespace tallyroll
