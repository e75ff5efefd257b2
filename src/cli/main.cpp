#include "cli/cli.h"
#include "platform/arguments.h"

int main(int argc, char** argv) {
  return tallyroll::RunCli(tallyroll::ProgramArguments(argc, argv));
}
