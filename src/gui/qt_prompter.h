// The window's answer to the system's questions: message boxes, file dialogs and dialogs run
// from their templates, with the pump that keeps the windows alive during long computations.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <map>
#include <memory>
#include <optional>

#include "gui/gui_fonts.h"
#include "platform/prompter.h"
#include "platform/pump.h"

class QWidget;

namespace tallyroll {

class DialogWindow;

class QtPrompter : public Prompter {
 public:
  // Needs a QApplication. Installs the pump hook; the destructor puts the previous one back.
  QtPrompter();
  ~QtPrompter() override;
  QtPrompter(const QtPrompter&) = delete;
  QtPrompter& operator=(const QtPrompter&) = delete;

  void ShowMessage(std::string_view text) override;
  bool AskYesNo(std::string_view text) override;
  YesNoCancel AskYesNoCancel(std::string_view text) override;
  std::optional<std::string> AskSaveFile(const FileDialogSpec& spec) override;
  std::vector<std::string> AskOpenFiles(const FileDialogSpec& spec) override;
  int RunModal(Dialog& dialog) override;
  void OpenModeless(Dialog& dialog) override;
  void CloseModeless(Dialog& dialog) override;
  // On a worker thread, under a progress window with 中止 (gui/task_progress_window.h).
  void RunWithProgress(std::string_view caption,
                       const std::function<void(TaskProgress&)>& work) override;
  // The installed guide in its own window (gui/guide_window.h).
  bool ShowGuide(std::string_view page) override;

  // The fonts of every window; chosen when the first window opens, so that it fits the screen.
  const GuiFonts& FontsFor(const Dialog& first);

  // Lets the windows handle what is pending and shows what changed. Long computations call it
  // through PumpOneMessage; calls closer together than a few milliseconds only return.
  void Pump();

 private:
  struct Modeless {
    std::unique_ptr<DialogWindow> window;
    int depth;  // modal runs open when it was opened
  };

  QWidget* Owner() const;
  void CloseModelessFrom(int depth);

  std::optional<GuiFonts> fonts_;
  std::map<const Dialog*, Modeless> modeless_;
  int modal_depth_ = 0;
  // The last message, which a main window opened after it (the restart that follows a fetch or
  // an import) shows in its status bar as the outcome of the last command.
  QString last_outcome_;
  PumpHook previous_hook_;
  QElapsedTimer since_pump_;
  QString last_folder_;  // where the last file dialog was left; empty until one was
};

}  // namespace tallyroll
