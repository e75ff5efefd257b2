// The main dialog: owner of the draw history, the pages, the lower tab groups, the parameter
// edits with their spin buttons, the position list, the run flags and the menu. The behaviour
// of the views, the pages, the analyses and the batch page lives in their own subsystems, which
// register their handlers on this dialog; what remains here is the frame that holds them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analyses/analyses.h"
#include "app/small_dialogs.h"
#include "batch/batch_page.h"
#include "batch/batch_page_owner.h"
#include "mail/mail_settings.h"
#include "pages/combination_page.h"
#include "pages/deletion_page.h"
#include "pages/sequence_page.h"
#include "platform/dialog.h"
#include "platform/oledate.h"
#include "retrieval/retrieve_latest_results.h"
#include "settings/main_settings.h"
#include "store/loaded_archive.h"
#include "views/main_views.h"
#include "views/run_flags.h"

namespace tallyroll {

// What a restart of the main dialog carries to the next one: the settings as the user left
// them (as the settings file would hold them), those the first dialog started with, so that
// leaving still asks about what changed, and why the file could not be read at the start.
struct CarriedSettings {
  std::string text;
  std::string at_start;
  std::string unreadable;
};

class CTallyrollDlg : public Dialog, private BatchPageOwner {
 public:
  explicit CTallyrollDlg(Prompter& prompter);
  ~CTallyrollDlg() override;

  // The settings file into the dialog and its pages, and the dialog into the file. A save
  // returns false, having changed nothing, when the file cannot be written.
  void LoadSettings();
  bool SaveSettings();
  // The dialog's current settings for the dialog that replaces it after a restart, and their
  // load in place of LoadSettings. Nothing is written to the settings file.
  CarriedSettings CarrySettings();
  void LoadCarriedSettings(const CarriedSettings& carried);
  // Why the settings file found at the load cannot be read, empty when it can (or is missing).
  // The dialog then runs on the defaults and never saves over that file.
  const std::string& settings_unreadable() const { return settings_unreadable_; }
  // True after 保存して終了 failed to save (and the dialog stayed open), until a save works.
  bool settings_save_failed() const { return settings_save_failed_; }
  // True when saving now would write other settings than saving right after the start.
  bool SettingsChanged();

  const LoadedArchive& archive() const { return archive_; }
  const DrawTable& draws() const { return archive_.table; }
  OleDateTime dialog_start_time() const { return flags_.DialogStartTime; }
  int target_count() const { return target_count_; }
  int count_range() const { return count_range_; }
  const MainSettings& values() const { return values_; }
  RunFlags& flags() { return flags_; }
  // The outcome of the last 最新データ取得 of this dialog.
  const FetchReport& last_fetch() const { return last_fetch_; }
  MainViews& views() { return *views_; }
  Analyses& analyses() { return *analyses_; }
  BatchPage& batch_page() { return *batch_; }
  // The four mail texts, as the mail settings dialog edits them and SendMail uses them.
  MailSettings mail_settings() const;
  // "第S回〜第E回  個数計算範囲 W  数列の基準値 B": the draws the views show.
  std::string StatusText() const override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;

 private:
  void BindFrame();
  // Saves the settings; tells the user and returns false when they could not be saved.
  bool SaveSettingsOrSay();
  bool SaveSettingsTo(const std::string& path, bool with_placement);
  void LoadSettingsFrom(const std::string& path);
  // The settings file the dialog would write now, as text.
  std::string SettingsSnapshot();
  // Copies what the controls show into the values that a save writes.
  void CollectSettings();
  void LeaveWithoutSaving();
  // Writes the window's place alone into the settings file, when it moved since the file had it.
  void KeepWindowPlace();
  bool Load();
  void ShowLowerList(int tab_id);
  void CopyValuesToControls();
  void CopyControlsToValues();
  void ShowAbout();
  void ShowHelp();
  void EditMailSettings();
  void FetchLatestResults();
  void CheckUpdate();
  void ImportHistory();

  // What the batch page asks of its owner.
  void EnterBusyState() override;
  void LeaveBusyState() override;
  int DrawCount() const override;
  int TargetCountValue() const override;
  std::vector<int> GetPositionSelection() const override;
  void SetPositionSelection(const std::vector<int>& positions) override;
  int LargestPatternSize() const override;
  SequenceRowTable SequenceRows() const override;
  SequenceRowTable PatternRows() const override;
  void ShowDraw(int draw) override;
  MailSettings Mail() const override { return mail_settings(); }
  int RunPastWinningAnalysis(std::string& report_path, int select_all) override;
  int RunBestSelectionAnalysis(std::string& report_path) override;
  int RunBestDeletionAnalysis(std::string& report_path) override;
  void RunSequenceAnalysis() override;
  void RunTargetCountSearch() override;

  MainSettings values_;
  LoadedArchive archive_;
  RunFlags flags_;
  FetchReport last_fetch_;
  std::unique_ptr<MainViews> views_;
  std::unique_ptr<SequencePageDialog> sequence_;
  std::unique_ptr<CombinationPageDialog> combination_;
  std::unique_ptr<DeletionPageDialog> deletion_;
  std::unique_ptr<BatchPage> batch_;
  std::unique_ptr<Analyses> analyses_;
  int target_count_ = 0;
  int count_range_ = 0;
  std::string settings_unreadable_;
  bool settings_save_failed_ = false;
  std::string settings_at_start_;
  std::optional<std::string> carried_at_start_;
};

}  // namespace tallyroll
