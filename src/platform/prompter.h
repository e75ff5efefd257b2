// The only way the system asks the user anything. The window answers with real dialogs; the
// command-line front end and the tests answer from a script and record what was shown.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/task_progress.h"

namespace tallyroll {

class Dialog;

// The answers of a Yes/No/Cancel question.
enum class YesNoCancel { kYes, kNo, kCancel };

struct FileFilter {
  std::string caption;  // "CSV ファイル (*.csv)"
  std::string pattern;  // "*.csv"
};

struct FileDialogSpec {
  std::string default_extension;  // without dot, "csv"
  std::string initial_name;
  std::vector<FileFilter> filters;
  bool prompt_create = false;
};

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A message box with one OK button.
  virtual void ShowMessage(std::string_view text) = 0;
  // A Yes/No question; true for Yes.
  virtual bool AskYesNo(std::string_view text) = 0;
  // A Yes/No/Cancel question (はい / いいえ / キャンセル). A prompter without a three-button box
  // asks Yes/No, so that it never cancels.
  virtual YesNoCancel AskYesNoCancel(std::string_view text) {
    return AskYesNo(text) ? YesNoCancel::kYes : YesNoCancel::kNo;
  }
  // A save-as dialog; nullopt when cancelled.
  virtual std::optional<std::string> AskSaveFile(const FileDialogSpec& spec) = 0;
  // An open dialog for one or more files; empty when cancelled.
  virtual std::vector<std::string> AskOpenFiles(const FileDialogSpec& spec) = 0;
  // Runs a dialog modally and returns its end code: calls Dialog::Initialize (a dialog that
  // closes itself there ends at once, never shown), shows it, then lets the user act until it
  // has ended.
  virtual int RunModal(Dialog& dialog) = 0;
  // Shows a modeless dialog (the progress window) until CloseModeless.
  virtual void OpenModeless(Dialog& dialog) {}
  virtual void CloseModeless(Dialog& dialog) {}
  // Runs `work` to its end while a progress window titled `caption` shows its reports and
  // offers 中止. The window runs it on a worker thread and keeps handling its events; `work`
  // must not touch the prompter or any window. Here: on the calling thread, never stopped.
  virtual void RunWithProgress(std::string_view caption,
                               const std::function<void(TaskProgress&)>& work) {
    TaskProgress progress;
    work(progress);
  }
  // Opens the user guide at `page` (a page of the guide, "mail" for mail.md). False when there
  // is no guide to show here; the caller then says what it can in a message.
  virtual bool ShowGuide(std::string_view page) { return false; }
};

// End codes.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kEndUpdate = 1032;
inline constexpr int kEndRestart = 1037;

}  // namespace tallyroll
