// Standard input, output and error in binary mode, as on Linux: the program writes its own
// line ends, and the C library must not turn "\n" into "\r\n" on the way out. The build links
// this object into every program (-u tallyroll_binary_stdio).
#include <fcntl.h>
#include <io.h>

#include <cstdio>

extern "C" int tallyroll_binary_stdio;
int tallyroll_binary_stdio = [] {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return 1;
}();
