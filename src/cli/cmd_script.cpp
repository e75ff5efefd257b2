// tallyroll-cli script FILE|-: starts the application as the window does and runs the actions.
#include <iostream>
#include <sstream>

#include "app/tallyroll_app.h"
#include "cli/commands.h"
#include "cli/script_runner.h"
#include "cli/scripted_prompter.h"
#include "platform/fileio.h"

namespace tallyroll {
namespace {

int RunScript(CliContext& c) {
  if (c.args.size() != 1) {
    c.err << "usage: tallyroll-cli script FILE|-\n";
    return 2;
  }
  // A script file is read whole through the platform layer, which opens any name the user's
  // system can (kanji in a folder name on Windows); a FIFO or a device is refused, not waited on.
  std::istringstream file;
  std::istream* in = &std::cin;
  if (c.args[0] != "-") {
    const FileRead read = ReadRegularFile(c.args[0]);
    if (!read.ok()) {
      c.err << "tallyroll-cli: cannot read " << c.args[0] << "\n";
      return 2;
    }
    file.str(read.bytes);
    in = &file;
  }
  ScriptedPrompter prompter(c.out);
  ScriptRunner runner(*in, c.out, prompter);
  prompter.SetMainRunner([&runner](Dialog& main) { return runner.RunMain(main); });
  AppRunOutcome outcome;
  int code = RunTallyrollApp(prompter, &outcome);
  c.out << "END " << code << "\n";
  if (!runner.started()) {
    c.err << "tallyroll-cli script: the main dialog did not start"
          << (prompter.messages().empty() ? "" : ": " + prompter.messages().back()) << "\n";
    return 1;
  }
  // A save that failed is a failed run, as a bad line is.
  return runner.errors() == 0 && !outcome.settings_not_saved ? 0 : 1;
}

const CliCommandRegistrar kScript("script", "script FILE|-   run window actions, one per line",
                                  RunScript);

}  // namespace
}  // namespace tallyroll
