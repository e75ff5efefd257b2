// A scripted Prompter for tests: records every message, question and file dialog, answers from
// queues, and runs modal dialogs through callbacks. Nothing it does can block.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompter.h"

namespace tallyroll {

class RecordingPrompter : public Prompter {
 public:
  // What a test does with a modal dialog once it is initialised (edit texts, press OK, ...).
  using ModalAction = std::function<void(Dialog&)>;

  void ShowMessage(std::string_view text) override;
  bool AskYesNo(std::string_view text) override;
  // Recorded with the Yes/No questions; answered from choice_answers, else as Yes/No.
  YesNoCancel AskYesNoCancel(std::string_view text) override;
  std::optional<std::string> AskSaveFile(const FileDialogSpec& spec) override;
  std::vector<std::string> AskOpenFiles(const FileDialogSpec& spec) override;
  // Initialises the dialog, applies the next queued action (or the default one) and returns
  // the end code. A dialog still open after the action is cancelled, so a test never hangs.
  int RunModal(Dialog& dialog) override;
  void OpenModeless(Dialog& dialog) override;
  void CloseModeless(Dialog& dialog) override;

  // Answers, used in order. Empty queues answer with the defaults below.
  std::deque<bool> yes_no_answers;
  std::deque<YesNoCancel> choice_answers;
  std::deque<std::optional<std::string>> save_answers;
  std::deque<std::vector<std::string>> open_answers;
  std::deque<ModalAction> modal_actions;
  bool default_yes_no = false;
  ModalAction default_modal_action;  // empty: the dialog is cancelled

  // Called with each message as it is shown (after it is recorded), e.g. to press a button.
  std::function<void(std::string_view)> on_message;

  // What was shown, in order.
  std::vector<std::string> messages;   // ShowMessage texts
  std::vector<std::string> questions;  // AskYesNo texts
  std::vector<FileDialogSpec> save_requests;
  std::vector<FileDialogSpec> open_requests;
  std::vector<int> modal_templates;  // template id of every dialog run modally
  std::vector<int> modeless_opened;  // template ids, in order of opening
  int modeless_open_now = 0;

  // True when some shown message equals text.
  bool Shown(std::string_view text) const;
  // The last message, or empty when none was shown.
  std::string LastMessage() const;
};

}  // namespace tallyroll
