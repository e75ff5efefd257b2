// The commands of tallyroll-cli. Each command lives in its own cmd_*.cpp and registers itself.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tallyroll {

struct CliContext {
  std::vector<std::string> args;  // the command's own arguments
  std::ostream& out;
  std::ostream& err;
};

using CliCommand = int (*)(CliContext&);

// Registers a command at static initialisation; `usage` is one line for the help text.
struct CliCommandRegistrar {
  CliCommandRegistrar(const char* name, const char* usage, CliCommand command);
};

struct CliCommandEntry {
  std::string name;
  std::string usage;
  CliCommand command;
};

// Reads "--name VALUE" options out of args (removing them); returns the value or `fallback`.
std::string TakeOption(std::vector<std::string>& args, const std::string& name,
                       const std::string& fallback = {});
bool HasOption(const std::vector<std::string>& args, const std::string& name);

}  // namespace tallyroll
