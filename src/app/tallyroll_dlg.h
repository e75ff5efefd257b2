// The main dialog: owner of the draw history, the pages, the lower tab groups, the parameter
// edits with their spin buttons, the position list, the run flags and the menu. The behaviour
// of the views, the pages, the analyses and the batch page lives in their own subsystems, which
// register their handlers on this dialog; what remains here is the frame that holds them.
#pragma once

#include <memory>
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
#include "settings/main_settings.h"
#include "store/loaded_archive.h"
#include "views/main_views.h"
#include "views/run_flags.h"

namespace tallyroll {

class CTallyrollDlg : public Dialog, private BatchPageOwner {
 public:
  explicit CTallyrollDlg(Prompter& prompter);
  ~CTallyrollDlg() override;

  // The settings file into the dialog and its pages, and the dialog into the file.
  void LoadSettings();
  void SaveSettings();

  const LoadedArchive& archive() const { return archive_; }
  const DrawTable& draws() const { return archive_.table; }
  OleDateTime dialog_start_time() const { return flags_.DialogStartTime; }
  int target_count() const { return target_count_; }
  int count_range() const { return count_range_; }
  const MainSettings& values() const { return values_; }
  RunFlags& flags() { return flags_; }
  MainViews& views() { return *views_; }
  Analyses& analyses() { return *analyses_; }
  BatchPage& batch_page() { return *batch_; }
  // The four mail texts, as the mail settings dialog edits them and SendMail uses them.
  MailSettings mail_settings() const;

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
  const ListBoxControl* SequenceList(int k) const override;
  const ListBoxControl* PatternList(int k) const override;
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
  std::unique_ptr<MainViews> views_;
  std::unique_ptr<SequencePageDialog> sequence_;
  std::unique_ptr<CombinationPageDialog> combination_;
  std::unique_ptr<DeletionPageDialog> deletion_;
  std::unique_ptr<BatchPage> batch_;
  std::unique_ptr<Analyses> analyses_;
  int target_count_ = 0;
  int count_range_ = 0;
};

}  // namespace tallyroll
