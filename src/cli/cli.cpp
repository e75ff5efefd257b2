/*
 * Runs one command of the command-line tool. Commands enter a shared table through static
 * registrar objects, so the table is filled before RunCli searches it. RunCli reads the global
 * options in front of the command name, finds the command, resolves the program folder and locks
 * it, and only then calls the command with the remaining arguments. Usage errors give 2, and a
 * folder or lock problem gives 1.
 */
#include "cli/cli.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "platform/clock.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/temporary_files.h"

namespace tallyroll {
namespace {

std::vector<CliCommandEntry>& Registry() {
  // A function-local static is built on first use, so a registrar in another source file can add
  // to it whatever the order of static initialization.
  static std::vector<CliCommandEntry> commands;
  return commands;
}

void PrintUsage(std::ostream& out) {
  out << "usage: tallyroll-cli [--home DIR] [--now YYYY-MM-DDTHH:MM:SS] COMMAND ...\n"
         "       tallyroll-cli --version | --help\n"
         "commands:\n";
  // Sorts a copy, since registration order across source files is not fixed.
  std::vector<CliCommandEntry> sorted = Registry();
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const auto& c : sorted) out << "  " << c.usage << "\n";
}

// Commands that only read the program folder share its lock; every other command may write.
bool ReadsOnly(const std::string& command) {
  // A name absent from this list gets the exclusive lock, so a new command is treated as a writer
  // until it is added here.
  for (const char* name : {"draws", "listings", "hits", "export", "best-row", "check", "verify"}) {
    if (command == name) return true;
  }
  return false;
}

}  // namespace

CliCommandRegistrar::CliCommandRegistrar(const char* name, const char* usage, CliCommand command) {
  Registry().push_back({name, usage, command});
}

// Removes the first occurrence with its value. A name standing last has no value: it stays in args
// and the fallback is returned, so a caller that checks for leftovers can reject it.
std::string TakeOption(std::vector<std::string>& args, const std::string& name,
                       const std::string& fallback) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == name && i + 1 < args.size()) {
      std::string value = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      return value;
    }
  }
  return fallback;
}

bool HasOption(const std::vector<std::string>& args, const std::string& name) {
  return std::find(args.begin(), args.end(), name) != args.end();
}

int RunCli(std::vector<std::string> args) {
  std::string home;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    // Without a following value, --home or --now falls through to the last branch and is then
    // reported as an unknown command.
    if (args[i] == "--home" && i + 1 < args.size()) {
      home = args[++i];
    } else if (args[i] == "--now" && i + 1 < args.size()) {
      auto now = ParseIsoTime(args[++i].c_str());
      if (!now) {
        std::cerr << "tallyroll-cli: --now wants YYYY-MM-DDTHH:MM:SS, got \"" << args[i] << "\"\n";
        return 2;
      }
      FixClock(*now);
    } else if (args[i] == "--version") {
      std::cout << "tallyroll-cli " << TALLYROLL_VERSION << "\n";
      return 0;
    } else if (args[i] == "--help" || args[i] == "-h") {
      PrintUsage(std::cout);
      return 0;
    } else {
      break;
    }
  }
  if (i >= args.size()) {
    PrintUsage(std::cerr);
    return 2;
  }
  const std::string name = args[i];
  auto it = std::find_if(Registry().begin(), Registry().end(),
                         [&](const CliCommandEntry& e) { return e.name == name; });
  if (it == Registry().end()) {
    std::cerr << "tallyroll-cli: unknown command \"" << name << "\"\n";
    PrintUsage(std::cerr);
    return 2;
  }
  // Ctrl+C or a SIGTERM leaves no temporary file of a rewrite behind.
  RemoveTemporaryFilesOnSignals();
  std::string problem;
  if (ResolveProgramFolder(home, &problem).empty()) {
    std::cerr << "tallyroll-cli: " << problem << "\n";
    return 1;
  }
  // Lives until RunCli returns, so it spans the whole command.
  FolderLock lock;
  if (!TakeProgramFolder(
          lock, ReadsOnly(name) ? FolderLock::Mode::kShared : FolderLock::Mode::kExclusive)) {
    std::cerr << "tallyroll-cli: " << lock.message() << "\n";
    return 1;
  }
  CliContext context{std::vector<std::string>(args.begin() + static_cast<long>(i) + 1, args.end()),
                     std::cout, std::cerr};
  return it->command(context);
}

}  // namespace tallyroll
