#include <iostream>

#include "cli/cli.h"
#include "platform/arguments.h"
#include "update/pending_update.h"

int main(int argc, char** argv) {
  const int code = tallyroll::RunCli(tallyroll::ProgramArguments(argc, argv));
  // RunCli has released the program folder: the installer check-update --yes kept may start.
  if (const auto& pending = tallyroll::PendingUpdateToStart()) {
    const std::string installer = pending->installer;
    if (!tallyroll::StartPendingUpdate()) {
      std::cerr << "tallyroll-cli: 更新プログラム " << installer << " を起動できませんでした。\n";
      return 1;
    }
  }
  return code;
}
