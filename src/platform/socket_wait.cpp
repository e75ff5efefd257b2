/*
 * Waits on and shuts down sockets, and reads the host name, with POSIX calls.
 */
#include "platform/socket_wait.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tallyroll {

void WaitForSocket(curl_socket_t socket, bool for_write, int milliseconds) {
  pollfd fd{socket, static_cast<short>(for_write ? POLLOUT : POLLIN), 0};
  poll(&fd, 1, milliseconds);
}

void ShutDownSocket(curl_socket_t socket) {
  shutdown(socket, SHUT_RDWR);
}

std::string MachineName() {
  char name[256] = {};
  // The last byte stays zero, so the name is always terminated.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace tallyroll
