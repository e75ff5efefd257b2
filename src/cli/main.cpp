/*
 * Passes the arguments to RunCli and returns its result as exit code.
 */
#include "cli/cli.h"

int main(int argc, char** argv) {
  return tallyroll::RunCli(argc, argv);
}
