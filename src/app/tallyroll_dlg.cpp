#include "app/tallyroll_dlg.h"

#include <array>

#include "app/command_ids.h"
#include "app/small_dialogs.h"
#include "files/file_names.h"
#include "importer/history_import.h"
#include "mail/mail_settings_dialog.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "res/templates.h"
#include "retrieval/retrieve_latest_results.h"
#include "store/archive_reader.h"
#include "update/check_for_update.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

// The lists standing on one spot under each lower tab control, in tab order.
const std::array<int, 5> kWinningLists = {ids::kDrawList, ids::kHistorySingles, ids::kHistoryPairs,
                                          ids::kHistoryTriples, ids::kHistoryOthers};
const std::array<int, 5> kSequenceLists = {ids::kHitList, ids::kHitSingles, ids::kHitPairs,
                                           ids::kHitTriples, ids::kHitOthers};

}  // namespace

CTallyrollDlg::CTallyrollDlg(Prompter& prompter)
    : Dialog(MainTemplate(), prompter),
      views_(std::make_unique<MainViews>(*this, flags_)),
      sequence_(std::make_unique<SequencePageDialog>(prompter, *views_)),
      combination_(std::make_unique<CombinationPageDialog>(prompter, *views_)),
      deletion_(std::make_unique<DeletionPageDialog>(prompter)),
      batch_(std::make_unique<BatchPage>(prompter, static_cast<BatchPageOwner&>(*this))),
      analyses_(std::make_unique<Analyses>(*views_)) {
  views_->AttachPages(*sequence_, *combination_, *deletion_, batch_.get());
  BindFrame();
  views_->Bind();
  analyses_->Bind();
}

CTallyrollDlg::~CTallyrollDlg() = default;

void CTallyrollDlg::BindFrame() {
  On(ids::kWinningTab, Notification::kSelChange, [this] { ShowLowerList(ids::kWinningTab); });
  On(ids::kSequenceTab, Notification::kSelChange, [this] { ShowLowerList(ids::kSequenceTab); });
  OnCommand(kCmdSaveAndExit, [this] { OnOK(); });
  OnCommand(kCmdExitWithoutSaving, [this] { OnCancel(); });
  OnCommand(kCmdAbout, [this] { ShowAbout(); });
  OnCommand(kCmdDeleteWorkFiles, [this] { DeleteWorkFiles(prompter()); });
  OnCommand(kCmdMailSettings, [this] { EditMailSettings(); });
  OnCommand(kCmdFetchResults, [this] { FetchLatestResults(); });
  OnCommand(kCmdImportHistory, [this] { ImportHistory(); });
  OnCommand(kCmdCheckForUpdate, [this] { CheckUpdate(); });
  OnSysCommand(kSysCmdAbout, [this] { ShowAbout(); });
}

void CTallyrollDlg::LoadSettings() {
  const std::string path = ProgramFilePath(kFileSettings);
  // One read of the file for the whole load.
  ProfileBatch batch(path);
  LoadMainSettings(path, values_);
  deletion_->LoadSettings(path);
  batch_->LoadSettings(path);
  combination_->LoadSettings(path);
}

void CTallyrollDlg::SaveSettings() {
  const std::string path = ProgramFilePath(kFileSettings);
  // One rewrite of the file for the whole save.
  ProfileBatch batch(path);
  SaveMainSettings(path, values_);
  deletion_->SaveSettings(path);
  batch_->SaveSettings(path);
  combination_->SaveSettings(path);
}

void CTallyrollDlg::CopyValuesToControls() {
  Edit(ids::kBaseEdit).SetText(values_.base);
  Edit(ids::kCountEdit).SetText(values_.count);
  Edit(ids::kRangeEdit).SetText(values_.range);
  Check(ids::kSameRowCheck).SetCheck(values_.same_row_filter);
  Check(ids::kOrderCheck).SetCheck(values_.reversed_order);
  Check(ids::kConsecutiveRowCheck).SetCheck(values_.consecutive_row_filter);
  Check(ids::kWinningOnlyCheck).SetCheck(values_.winning_only);
  Check(ids::kArrowCheck).SetCheck(values_.arrow_marks);
}

void CTallyrollDlg::CopyControlsToValues() {
  values_.base = Edit(ids::kBaseEdit).text();
  values_.count = Edit(ids::kCountEdit).text();
  values_.range = Edit(ids::kRangeEdit).text();
  values_.same_row_filter = Check(ids::kSameRowCheck).check();
  values_.reversed_order = Check(ids::kOrderCheck).check();
  values_.consecutive_row_filter = Check(ids::kConsecutiveRowCheck).check();
  values_.winning_only = Check(ids::kWinningOnlyCheck).check();
  values_.arrow_marks = Check(ids::kArrowCheck).check();
}

bool CTallyrollDlg::OnInitDialog() {
  CopyValuesToControls();
  flags_.DialogStartTime = OleNow();

  // The pages' windows: created hidden inside the tab control, then the sequence page shown.
  for (const Child& child : children()) child.dialog->Initialize();
  Tab(ids::kMainTab).SetCurSel(0);
  views_->ShowPage(0);

  for (int id : {ids::kWinningTab, ids::kSequenceTab}) {
    TabControl& tab = Tab(id);
    tab.DeleteAllItems();
    tab.InsertItem(0, id == ids::kWinningTab ? "当選" : "数列");
    for (const char* caption : {"一個", "二個組", "三個組", "その他"}) {
      tab.InsertItem(tab.count(), caption);
    }
    tab.SetCurSel(0);
    ShowLowerList(id);
  }

  views_->FillPositionList(values_.positions);
  Button(ids::kStopButton).Enable(false);
  if (!Load()) {
    OnCancel();
    return false;
  }
  views_->UpdateDependentControls();
  return true;
}

bool CTallyrollDlg::Load() {
  const int seconds = flags_.DialogStartTime.second();
  ProgressDialog& progress = views_->progress();
  progress.SetMessage("データをロードしています。");
  progress.Create();
  EnableWindow(false);

  ArchiveReadResult read = ReadArchiveFile(ProgramFilePath(kFileArchive));
  if (!read.ok()) {
    progress.Close();
    EnableWindow(true);
    prompter().ShowMessage(read.message);
    return false;
  }
  archive_ = std::move(read.archive);
  const int n = archive_.table.draw_count();
  views_->OnHistoryLoaded(archive_.table);  // also the spin ranges 1..N-1, 0..N, 1..N
  archive_.table.SetLoaded(true);

  EditControl& count = Edit(ids::kCountEdit);
  if (count.text() != "-1") {
    target_count_ = count.IntValue();
  } else {
    target_count_ = 340 + seconds % 10;
    count.SetText(Format("%d", target_count_));
  }
  EditControl& range = Edit(ids::kRangeEdit);
  if (range.text() != "-1") {
    count_range_ = range.IntValue();
  } else {
    count_range_ = n - count.IntValue() - 1;
    range.SetText(Format("%d", count_range_));
  }
  // A stored text that is not a plain number ("abc") stays in its edit as the user wrote it.
  for (auto [spin, edit] :
       {std::pair{ids::kCountSpin, ids::kCountEdit}, std::pair{ids::kBaseSpin, ids::kBaseEdit},
        std::pair{ids::kRangeSpin, ids::kRangeEdit}}) {
    const EditControl& text = Edit(edit);
    Spin(spin).SetPos(text.IntValue(), Format("%d", text.IntValue()) == text.text());
  }

  views_->ShowNewestDraw();
  EnableWindow(true);
  progress.Close();
  return true;
}

void CTallyrollDlg::ShowLowerList(int tab_id) {
  const auto& lists = tab_id == ids::kWinningTab ? kWinningLists : kSequenceLists;
  int index = Tab(tab_id).cur_sel();
  for (std::size_t i = 0; i < lists.size(); ++i) {
    List(lists[i]).Show(static_cast<int>(i) == index);
  }
}

void CTallyrollDlg::OnOK() {
  flags_.StopRequested = 1;
  CopyControlsToValues();
  const ListBoxControl& positions = List(ids::kPositionList);
  for (int i = 0; i < 43; ++i) values_.positions[i] = positions.IsSelected(i) ? 1 : 0;
  deletion_->CopyControlsToMembers();
  combination_->CopyControlsToMembers();
  EndDialog(kIdOk);
}

void CTallyrollDlg::OnCancel() {
  flags_.StopRequested = 1;
  EndDialog(kIdCancel);
}

void CTallyrollDlg::OnClose() {
  OnCancel();
}

void CTallyrollDlg::ShowAbout() {
  AboutDialog about(prompter(), [this] { OpenSupportPage(prompter()); });
  prompter().RunModal(about);
}

MailSettings CTallyrollDlg::mail_settings() const {
  return {values_.server, values_.from_address, values_.to_address, values_.sender_name};
}

void CTallyrollDlg::EditMailSettings() {
  MailSettings mail = mail_settings();
  RunMailSettingsCommand(mail, prompter());
  values_.server = mail.server;
  values_.from_address = mail.from_address;
  values_.to_address = mail.to_address;
  values_.sender_name = mail.sender_name;
}

void CTallyrollDlg::FetchLatestResults() {
  RetrievalContext context;
  context.archive = &archive_;
  context.dialog_start_time = flags_.DialogStartTime;
  context.prompter = &prompter();
  context.end_dialog = [this](int code) { EndDialog(code); };
  FetchLatestResultsCommand(context);
}

void CTallyrollDlg::CheckUpdate() {
  UpdateContext context;
  context.window_caption = templ().caption;
  context.prompter = &prompter();
  context.end_dialog = [this](int code) { EndDialog(code); };
  CheckForUpdate(context);
}

void CTallyrollDlg::ImportHistory() {
  FileDialogSpec spec;
  spec.default_extension = "csv";
  spec.filters = {{"CSV ファイル (*.csv)", "*.csv"}, {"すべてのファイル (*.*)", "*"}};
  std::vector<std::string> files = prompter().AskOpenFiles(spec);
  if (files.empty()) return;
  ImportResult result = ImportHistoryIntoArchive(files, ProgramFilePath(kFileArchive), archive_);
  std::string message = result.message;
  for (const std::string& note : result.notes) message += "\n" + note;
  prompter().ShowMessage(message);
  if (result.written) EndDialog(kEndRestart);
}

// --- What the batch page asks of its owner ---------------------------------------------------

void CTallyrollDlg::EnterBusyState() {
  views_->EnterBusyState();
}
void CTallyrollDlg::LeaveBusyState() {
  views_->LeaveBusyState();
}
int CTallyrollDlg::DrawCount() const {
  return archive_.table.draw_count();
}
int CTallyrollDlg::TargetCountValue() const {
  return views_->TargetCountValue();
}

std::vector<int> CTallyrollDlg::GetPositionSelection() const {
  return views_->GetPositionSelection();
}

void CTallyrollDlg::SetPositionSelection(const std::vector<int>& positions) {
  std::vector<int> valid;
  for (int p : positions) {
    if (p >= 1 && p <= 43) valid.push_back(p);
  }
  views_->SetPositionSelection(valid);
}

int CTallyrollDlg::LargestPatternSize() const {
  return combination_->LargestPatternSize();
}

const ListBoxControl* CTallyrollDlg::SequenceList(int k) const {
  if (k < 1 || k > 7) return nullptr;
  return dynamic_cast<const ListBoxControl*>(sequence_->Find(ids::kSequenceLists[k - 1]));
}

const ListBoxControl* CTallyrollDlg::PatternList(int k) const {
  if (k < 1 || k > 7) return nullptr;
  return dynamic_cast<const ListBoxControl*>(combination_->Find(ids::kSequenceLists[k - 1]));
}

void CTallyrollDlg::ShowDraw(int draw) {
  Button(ids::kTargetDrawButton).SetText(Format("%d", draw));
  views_->Jump(false);
}

int CTallyrollDlg::RunPastWinningAnalysis(std::string& report_path, int select_all) {
  return analyses_->RunPastWinningAnalysis(&report_path, select_all);
}

int CTallyrollDlg::RunBestSelectionAnalysis(std::string& report_path) {
  return analyses_->RunBestSelectionAnalysis(&report_path);
}

int CTallyrollDlg::RunBestDeletionAnalysis(std::string& report_path) {
  return analyses_->RunBestDeletionAnalysis(&report_path);
}

void CTallyrollDlg::RunSequenceAnalysis() {
  views_->RunHitListing();
}
void CTallyrollDlg::RunTargetCountSearch() {
  views_->RunTargetCountSearch();
}

}  // namespace tallyroll
