// The main dialog: owner of the draw history, the pages, the lower tab groups, the parameter
// edits with their spin buttons, the position list, the run flags and the menu.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/small_dialogs.h"
#include "mail/mail_settings.h"
#include "platform/dialog.h"
#include "platform/oledate.h"
#include "settings/main_settings.h"
#include "store/loaded_archive.h"

namespace tallyroll {

class CTallyrollDlg : public Dialog {
 public:
  explicit CTallyrollDlg(Prompter& prompter);
  ~CTallyrollDlg() override;

  // 0 loads the settings file into the dialog, 1 saves the dialog into it.
  void ExchangeSettings(int direction);

  const LoadedArchive& archive() const { return archive_; }
  const DrawTable& draws() const { return archive_.table; }
  OleDateTime dialog_start_time() const { return start_time_; }
  int target_count() const { return target_count_; }
  int count_range() const { return count_range_; }
  const MainSettings& values() const { return values_; }
  MainSettings& values() { return values_; }
  int stop_requested() const { return stop_requested_; }
  // The four mail texts, as the mail settings dialog edits them and SendMail uses them.
  MailSettings mail_settings() const;
  void RequestStop() { stop_requested_ = 1; }

  // Ends the dialog so that the application builds a fresh one (a rewritten history).
  void Restart() { EndDialog(kEndRestart); }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;

 private:
  void BindFrame();
  bool Load();
  void ShowLowerList(int tab_id);
  void CopyValuesToControls();
  void CopyControlsToValues();
  void ShowAbout();
  void EditMailSettings();
  void FetchLatestResults();

  MainSettings values_;
  LoadedArchive archive_;
  ProgressDialog progress_;
  OleDateTime start_time_;
  int target_count_ = 0;
  int count_range_ = 0;
  int stop_requested_ = 0;
  bool system_menu_item_ = false;
};

}  // namespace tallyroll
