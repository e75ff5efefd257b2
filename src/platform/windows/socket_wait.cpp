/*
 * Winsock waiting and shutdown for a curl socket, and the computer's DNS host name.
 */
#include "platform/socket_wait.h"

#include <winsock2.h>
// After winsock2.h:
#include <windows.h>

namespace tallyroll {

void WaitForSocket(curl_socket_t socket, bool for_write, int milliseconds) {
  WSAPOLLFD fd{};
  fd.fd = socket;
  fd.events = static_cast<SHORT>(for_write ? POLLWRNORM : POLLRDNORM);
  // Readiness, timeout and failure all return alike to the caller.
  WSAPoll(&fd, 1, milliseconds);
}

void ShutDownSocket(curl_socket_t socket) {
  shutdown(socket, SD_BOTH);
}

std::string MachineName() {
  char name[256] = {};
  DWORD size = sizeof name;
  if (!GetComputerNameExA(ComputerNameDnsHostname, name, &size)) return {};
  // On success size holds the length without the terminating null.
  return std::string(name, size);
}

}  // namespace tallyroll
