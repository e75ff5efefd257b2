// The socket libcurl connected, where the SMTP dialogue is said by our own code: waiting until
// it can be read or written, and ending it; and the name this machine gives itself to a peer.
// One interface, a POSIX and a Windows side.
#pragma once

#include <curl/curl.h>

#include <string>

namespace tallyroll {

// Waits until `socket` can be written (`for_write`) or read, or `milliseconds` have passed.
void WaitForSocket(curl_socket_t socket, bool for_write, int milliseconds);

// Ends both directions of `socket`, so that nothing more is said or waited for on it.
void ShutDownSocket(curl_socket_t socket);

// This machine's host name; empty when it has none.
std::string MachineName();

}  // namespace tallyroll
