#include "cli/cli.h"

#include <cstdio>

namespace tallyroll {

int RunCli(int argc, char** argv) {
  std::puts("tallyroll-cli");
  return 0;
}

}  // namespace tallyroll
