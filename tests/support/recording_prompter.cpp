/*
 * Stands in for the user: each request is recorded, then answered from the front of its queue, or
 * with a default once that queue is empty. Modal dialogs run synchronously, with a queued callback
 * doing what a user would do. Tests fill the queues before the code under test runs and read the
 * records afterwards.
 */
#include "support/recording_prompter.h"

#include <algorithm>

#include "platform/dialog.h"

namespace tallyroll {

void RecordingPrompter::ShowMessage(std::string_view text) {
  messages.emplace_back(text);
  // The message is already recorded at this point, so the callback can find it with Shown or
  // LastMessage.
  if (on_message) on_message(text);
}

bool RecordingPrompter::AskYesNo(std::string_view text) {
  questions.emplace_back(text);
  if (yes_no_answers.empty()) return default_yes_no;
  bool answer = yes_no_answers.front();
  yes_no_answers.pop_front();
  return answer;
}

YesNoCancel RecordingPrompter::AskYesNoCancel(std::string_view text) {
  // AskYesNo records the question itself, so this path must come before the push below or the
  // question would be listed twice. kCancel can come only from choice_answers.
  if (choice_answers.empty()) return AskYesNo(text) ? YesNoCancel::kYes : YesNoCancel::kNo;
  questions.emplace_back(text);
  YesNoCancel answer = choice_answers.front();
  choice_answers.pop_front();
  return answer;
}

std::optional<std::string> RecordingPrompter::AskSaveFile(const FileDialogSpec& spec) {
  save_requests.push_back(spec);
  if (save_answers.empty()) return std::nullopt;
  std::optional<std::string> answer = save_answers.front();
  save_answers.pop_front();
  return answer;
}

std::vector<std::string> RecordingPrompter::AskOpenFiles(const FileDialogSpec& spec) {
  open_requests.push_back(spec);
  if (open_answers.empty()) return {};
  std::vector<std::string> answer = open_answers.front();
  open_answers.pop_front();
  return answer;
}

int RecordingPrompter::RunModal(Dialog& dialog) {
  modal_templates.push_back(dialog.template_id());
  // A dialog that fails to initialise uses up no queued action; the next dialog gets it.
  if (!dialog.Initialize()) return dialog.end_code();
  ModalAction action = default_modal_action;
  if (!modal_actions.empty()) {
    action = modal_actions.front();
    // Removed before it runs, so a modal dialog opened from inside the action takes the following
    // entry.
    modal_actions.pop_front();
  }
  if (action) action(dialog);
  // Cancel is pressed first so that the dialog's own handling runs; EndDialog then closes a dialog
  // that did not end on it.
  if (!dialog.ended()) dialog.PressCancel();
  if (!dialog.ended()) dialog.EndDialog(kIdCancel);
  return dialog.end_code();
}

void RecordingPrompter::OpenModeless(Dialog& dialog) {
  modeless_opened.push_back(dialog.template_id());
  ++modeless_open_now;
}

void RecordingPrompter::CloseModeless(Dialog& dialog) {
  // The guard keeps a close without a matching open from taking the count below zero.
  if (modeless_open_now > 0) --modeless_open_now;
}

bool RecordingPrompter::Shown(std::string_view text) const {
  return std::find(messages.begin(), messages.end(), text) != messages.end();
}

std::string RecordingPrompter::LastMessage() const {
  return messages.empty() ? std::string() : messages.back();
}

}  // namespace tallyroll
