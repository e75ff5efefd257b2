// The Win32 front end's answers: message boxes, the common file dialogs, the dialogs of the kit
// realised from their templates, and the progress window of work that runs off the GUI thread.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "platform/prompter.h"
#include "platform/pump.h"

namespace tallyroll {

namespace win32 {
class RealisedDialog;
}

class Win32Prompter : public Prompter {
 public:
  Win32Prompter();
  ~Win32Prompter() override;
  Win32Prompter(const Win32Prompter&) = delete;
  Win32Prompter& operator=(const Win32Prompter&) = delete;

  void ShowMessage(std::string_view text) override;
  bool AskYesNo(std::string_view text) override;
  YesNoCancel AskYesNoCancel(std::string_view text) override;
  std::optional<std::string> AskSaveFile(const FileDialogSpec& spec) override;
  std::vector<std::string> AskOpenFiles(const FileDialogSpec& spec) override;
  int RunModal(Dialog& dialog) override;
  void OpenModeless(Dialog& dialog) override;
  void CloseModeless(Dialog& dialog) override;
  void RunWithProgress(std::string_view caption,
                       const std::function<void(TaskProgress&)>& work) override;
  bool ShowGuide(std::string_view page) override;

 private:
  struct Modeless {
    std::unique_ptr<win32::RealisedDialog> window;
    int depth;  // the modal run it was opened in
  };

  HWND Owner() const;
  int Ask(std::string_view text, UINT buttons);
  void CloseModelessFrom(int depth);
  void Pump();

  DWORD gui_thread_;
  int modal_depth_ = 0;
  std::map<Dialog*, Modeless> modeless_;
  std::string last_outcome_;
  std::wstring last_folder_;
  ULONGLONG last_pump_ = 0;
  PumpHook previous_hook_;
};

}  // namespace tallyroll
