// Runs script actions against the main dialog, one per line (see `tallyroll-cli script`).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace tallyroll {

class Dialog;
class ScriptedPrompter;

class ScriptRunner {
 public:
  ScriptRunner(std::istream& in, std::ostream& out, ScriptedPrompter& prompter);
  ~ScriptRunner();

  // Queues the answers at the top of the script, initialises the main dialog, then runs lines
  // until it has ended or the script is over (an unfinished script ends the dialog as Cancel,
  // without asking whether to save). Returns the end code.
  int RunMain(Dialog& main);
  int errors() const { return errors_; }
  // True once a main dialog has started (it did not when the folder has no draw history).
  bool started() const { return started_; }

 private:
  bool RunLine(Dialog& main, const std::string& line);
  // The next line that is not blank or a comment, trimmed.
  bool NextLine(std::string& line);
  void Fail(const std::string& message);

  std::istream& in_;
  std::ostream& out_;
  ScriptedPrompter& prompter_;
  int line_number_ = 0;
  int errors_ = 0;
  bool started_ = false;
  long long stop_countdown_ = -1;
  Dialog* current_ = nullptr;
  std::optional<std::string> pending_;  // read ahead while the answers were queued
};

}  // namespace tallyroll
