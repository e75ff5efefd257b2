// A prompter that answers from a queue and prints every prompt, for scripts and tests.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/prompter.h"

namespace tallyroll {

struct ScriptAnswer {
  enum Kind { kYes, kNo, kOk, kCancel, kFile, kNumber, kMail } kind = kOk;
  std::string value;  // the path, the number or "SERVER|FROM|TO|NAME"
};

class ScriptedPrompter : public Prompter {
 public:
  explicit ScriptedPrompter(std::ostream& out);

  void Queue(ScriptAnswer answer) { answers_.push_back(std::move(answer)); }
  // Runs the main dialog: set by the script command to feed it the script's actions.
  void SetMainRunner(std::function<int(Dialog&)> runner) { main_runner_ = std::move(runner); }

  void ShowMessage(std::string_view text) override;
  // Every message shown so far, in order.
  const std::vector<std::string>& messages() const { return messages_; }
  bool AskYesNo(std::string_view text) override;
  YesNoCancel AskYesNoCancel(std::string_view text) override;
  std::optional<std::string> AskSaveFile(const FileDialogSpec& spec) override;
  std::vector<std::string> AskOpenFiles(const FileDialogSpec& spec) override;
  int RunModal(Dialog& dialog) override;

 private:
  std::optional<ScriptAnswer> Next();
  int AnswerDialog(Dialog& dialog);

  std::ostream& out_;
  std::vector<std::string> messages_;
  std::deque<ScriptAnswer> answers_;
  std::function<int(Dialog&)> main_runner_;
};

// Parses one answer word ("yes", "file PATH", ...) from tokens starting at `at`; advances it.
std::optional<ScriptAnswer> ParseAnswer(const std::vector<std::string>& tokens, std::size_t& at);

}  // namespace tallyroll
