// Runs a program of the build as a user would, capturing its output.
#pragma once

#include <string>
#include <vector>

namespace tallyroll {

struct CommandResult {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `program` with `args` (no shell), feeding `input` on standard input.
CommandResult RunCommand(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = {});

// The path of tallyroll-cli in the build.
std::string CliPath();

}  // namespace tallyroll
