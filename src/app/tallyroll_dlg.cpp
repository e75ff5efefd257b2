/*
 * Runs the main window: builds its pages, binds the commands, loads and saves the settings, loads
 * the draw archive and hands menu commands to the code that carries them out. Settings go from the
 * profile into values_ and the pages, from values_ into the controls in OnInitDialog, and back
 * through CollectSettings before they are compared or saved. They therefore have to be loaded
 * before the window opens. OnInitDialog keeps a snapshot of them, and OnCancel asks about saving
 * only when a new snapshot differs from it. An import that wrote the archive ends the dialog, and
 * the application loop opens a fresh one.
 */
#include "app/tallyroll_dlg.h"

#include <array>
#include <utility>

#include "app/delete_work_files_command.h"
#include "app/front_end_windows.h"
#include "app/history_offer.h"
#include "app/small_dialogs.h"
#include "files/file_names.h"
#include "importer/history_import.h"
#include "mail/mail_settings_dialog.h"
#include "mail/mail_settings_values.h"
#include "platform/clock.h"
#include "platform/fileio.h"
#include "platform/profile.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "res/menu_commands.h"
#include "res/templates.h"
#include "retrieval/fetch_command.h"
#include "store/archive_reader.h"
#include "update/update_command.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

// The lists standing on one spot under each lower tab control, in tab order.
const std::array<int, 5> kWinningLists = {ids::kDrawList, ids::kHistorySingles, ids::kHistoryPairs,
                                          ids::kHistoryTriples, ids::kHistoryOthers};
// The tab's index picks the entry, so the order must match the captions inserted in OnInitDialog,
// here and in kWinningLists. ids::kSequenceLists is a different array, with the seven lists of a
// page.
const std::array<int, 5> kSequenceLists = {ids::kHitList, ids::kHitSingles, ids::kHitPairs,
                                           ids::kHitTriples, ids::kHitOthers};

}  // namespace

// views_ must exist before the two pages and the analyses that are handed *views_. Members are
// initialized in the order the class declares them, not in the order written here, so the
// declarations must keep views_ ahead of them.
CTallyrollDlg::CTallyrollDlg(Prompter& prompter)
    : Dialog(MainTemplate(), prompter),
      views_(std::make_unique<MainViews>(*this, flags_)),
      sequence_(std::make_unique<SequencePageDialog>(prompter, *views_)),
      combination_(std::make_unique<CombinationPageDialog>(prompter, *views_)),
      deletion_(std::make_unique<DeletionPageDialog>(prompter)),
      batch_(std::make_unique<BatchPage>(prompter, static_cast<BatchPageOwner&>(*this))),
      analyses_(std::make_unique<Analyses>(*views_)) {
  // Two of the pages are built with a reference to views_, so views_ can be told about the pages
  // only now that they exist.
  views_->AttachPages(*sequence_, *combination_, *deletion_, batch_.get());
  BindFrame();
  views_->Bind();
  analyses_->Bind();
}

// Stands in this source file, where the types held by the unique_ptr members are complete, as
// their deleters require.
CTallyrollDlg::~CTallyrollDlg() = default;

// Both exit commands go through OnOK and OnCancel, so the menu follows the same rules for saving
// and asking as the other ways out. The handlers capture this and must not outlive the dialog.
void CTallyrollDlg::BindFrame() {
  On(ids::kWinningTab, Notification::kSelChange, [this] { ShowLowerList(ids::kWinningTab); });
  On(ids::kSequenceTab, Notification::kSelChange, [this] { ShowLowerList(ids::kSequenceTab); });
  OnCommand(kCmdSaveAndExit, [this] { OnOK(); });
  OnCommand(kCmdExitWithoutSaving, [this] { OnCancel(); });
  OnCommand(kCmdAbout, [this] { ShowAbout(); });
  OnCommand(kCmdHelp, [this] { ShowHelp(); });
  OnCommand(kCmdDeleteWorkFiles, [this] { DeleteWorkFilesCommand(prompter()); });
  OnCommand(kCmdMailSettings, [this] { EditMailSettings(); });
  OnCommand(kCmdFetchResults, [this] { FetchLatestResults(); });
  OnCommand(kCmdImportHistory, [this] { ImportHistory(); });
  OnCommand(kCmdCheckForUpdate, [this] { CheckUpdate(); });
  // Windows only a front end with a screen shows; elsewhere the command names its CLI command.
  static constexpr std::pair<int, const char*> kFrontEndWindows[] = {
      {kCmdCheckTickets,
       "購入番号の当選確認の画面はここでは開けません。tallyroll-cli check で実行してください。"},
      {kCmdVerify, "検証の画面はここでは開けません。tallyroll-cli verify で実行してください。"},
  };
  for (const auto& [command, elsewhere] : kFrontEndWindows) {
    // The init captures copy the id and the text pointer, because the handler runs long after this
    // loop has ended. The pointer stays valid since it points to a string literal.
    OnCommand(command, [this, command = command, elsewhere = elsewhere] {
      if (!OpenFrontEndWindow(command, *this)) prompter().ShowMessage(elsewhere);
    });
  }
  OnSysCommand(kSysCmdAbout, [this] { ShowAbout(); });
}

// A missing file counts as readable, so a first run may save its settings. Any other failure
// leaves its reason in settings_unreadable_, which later keeps SaveSettingsOrSay and
// KeepWindowPlace from writing over the file.
void CTallyrollDlg::LoadSettings() {
  const std::string path = ProgramFilePath(kFileSettings);
  const ReadStatus status = ProfileFileStatus(path);
  settings_unreadable_ = status == ReadStatus::kOk || status == ReadStatus::kMissing
                             ? std::string()
                             : ReadFailureText(status);
  LoadSettingsFrom(path);
}

// Packs the settings as the controls now show them into profile text for the next dialog. The
// window place is not taken along here; the application loop hands it over itself.
CarriedSettings CTallyrollDlg::CarrySettings() {
  CarriedSettings carried;
  carried.at_start = settings_at_start_;
  carried.unreadable = settings_unreadable_;
  CollectSettings();
  // Built on the file as it is, so that the keys the dialog does not write stay as they are.
  std::string bytes;
  // An unreadable file, or one that fails to read now, gives an empty profile to build on.
  if (settings_unreadable_.empty()) {
    bytes = ReadFileBytes(ProgramFilePath(kFileSettings)).value_or(std::string());
  }
  MemoryProfile scratch(bytes);
  SaveSettingsTo(scratch.name(), false);
  carried.text = scratch.Bytes();
  return carried;
}

// Takes the place of LoadSettings after a restart. The carried reason for an unreadable file is
// set again, so the new dialog still refuses to save over that file, and carried_at_start_
// replaces the snapshot OnInitDialog would take.
void CTallyrollDlg::LoadCarriedSettings(const CarriedSettings& carried) {
  {
    MemoryProfile scratch(carried.text);
    LoadSettingsFrom(scratch.name());
  }
  settings_unreadable_ = carried.unreadable;
  carried_at_start_ = carried.at_start;
}

// Fills values_ and the pages but not this dialog's own controls, which get their contents in
// OnInitDialog.
void CTallyrollDlg::LoadSettingsFrom(const std::string& path) {
  // One read of the file for the whole load.
  ProfileBatch batch(path);
  LoadMainSettings(path, values_);
  // After a restart the application loop replaces this place with the one the last window had, if
  // that is valid.
  SetPlacement({values_.window_x, values_.window_y, values_.window_width, values_.window_height,
                values_.window_maximized != 0});
  deletion_->LoadSettings(path);
  batch_->LoadSettings(path);
  combination_->LoadSettings(path);
}

// Writes what values_ and the pages hold without looking at this dialog's controls, so
// CollectSettings has to run first, as OnOK does.
bool CTallyrollDlg::SaveSettings() {
  return SaveSettingsTo(ProgramFilePath(kFileSettings), true);
}

// Calling this has a side effect: CollectSettings brings values_ and the pages up to date with the
// controls, even if the user then decides to stay.
std::string CTallyrollDlg::SettingsSnapshot() {
  CollectSettings();
  // Written into a profile in memory: the user's file changes only when it is saved.
  MemoryProfile scratch;
  // Where the window stands is remembered when saving, but moving it is no reason to ask.
  SaveSettingsTo(scratch.name(), false);
  return scratch.Bytes();
}

// Compares the written settings byte by byte, so a value that was changed and then changed back
// raises no question.
bool CTallyrollDlg::SettingsChanged() {
  return SettingsSnapshot() != settings_at_start_;
}

// Without with_placement, or when the place is not valid, the window fields of values_ keep what
// they held. The result is that of the commit, since the writes before it are gathered in the
// batch.
bool CTallyrollDlg::SaveSettingsTo(const std::string& path, bool with_placement) {
  // One rewrite of the file for the whole save.
  ProfileBatch batch(path);
  const WindowPlacement& place = placement();
  if (with_placement && place.valid()) {
    values_.window_x = place.x;
    values_.window_y = place.y;
    values_.window_width = place.width;
    values_.window_height = place.height;
    values_.window_maximized = place.maximized ? 1 : 0;
  }
  SaveMainSettings(path, values_);
  deletion_->SaveSettings(path);
  batch_->SaveSettings(path);
  combination_->SaveSettings(path);
  return batch.Commit();
}

// A successful save clears settings_save_failed_, so a failure followed by a good second try does
// not count as unsaved. The application loop reads the flag after the dialog has ended and reports
// it to its caller.
bool CTallyrollDlg::SaveSettingsOrSay() {
  const std::string path = ProgramFilePath(kFileSettings);
  if (!settings_unreadable_.empty()) {
    prompter().ShowMessage(
        Format("設定ファイルを読み込めなかったので、設定を保存しません。\n%s\n%s", path.c_str(),
               settings_unreadable_.c_str()));
  } else if (SaveSettings()) {
    settings_save_failed_ = false;
    return true;
  } else {
    prompter().ShowMessage(Format("設定を保存できませんでした。\n%s", path.c_str()));
  }
  settings_save_failed_ = true;
  return false;
}

// The three numbers travel as text, so an entry that is no number is kept as typed. A field added
// here needs its counterpart in CopyControlsToValues, or the user's change to it is not saved.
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

// Copies the values into the controls first because Load reads the count and range edits. When
// Load fails the dialog has already been ended with kIdCancel, a code on which the application
// loop stops.
bool CTallyrollDlg::OnInitDialog() {
  CopyValuesToControls();
  // Set before Load, which takes the seconds of this time for the default count.
  flags_.DialogStartTime = OleNow();

  // The pages' windows: created hidden inside the tab control, then the sequence page shown.
  for (const Child& child : children()) child.dialog->Initialize();
  // The tab the window was left on, when there is one.
  const int tab =
      values_.main_tab >= 0 && values_.main_tab < Tab(ids::kMainTab).count() ? values_.main_tab : 0;
  Tab(ids::kMainTab).SetCurSel(tab);
  views_->ShowPage(tab);

  for (int id : {ids::kWinningTab, ids::kSequenceTab}) {
    TabControl& tab = Tab(id);
    tab.DeleteAllItems();
    // Item 0 carries the tab control's own caption and the others are appended at count(), which
    // gives indexes 0 to 4 as in kWinningLists and kSequenceLists.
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
    // Leaves without the question of OnCancel, as there is no starting snapshot yet to compare
    // with.
    LeaveWithoutSaving();
    return false;
  }
  // The snapshot below has to come after Load, which puts a number in place of "-1" in the count
  // and range edits. Taken earlier, that replacement would look like a change made by the user.
  views_->UpdateDependentControls();
  // After a restart the question on leaving is about what changed since the first start.
  settings_at_start_ = carried_at_start_ ? *carried_at_start_ : SettingsSnapshot();
  return true;
}

// Reads the archive and, when there is none, tries once more after OfferHistory has provided one.
// The window is disabled while reading; each way out, and each message, comes after it has been
// enabled and the progress window closed or about to close.
bool CTallyrollDlg::Load() {
  const int seconds = flags_.DialogStartTime.second();
  ProgressDialog& progress = views_->progress();
  progress.SetMessage("データをロードしています。");
  progress.Create();
  EnableWindow(false);

  const std::string archive_path = ProgramFilePath(kFileArchive);
  ArchiveReadResult read = ReadArchiveFile(archive_path);
  if (!read.ok()) {
    progress.Close();
    EnableWindow(true);
    prompter().ShowMessage(read.message);
    // A home without an archive is offered one; a damaged archive is left for the user to see.
    if (FileExists(archive_path) || !OfferHistory(prompter(), archive_path)) return false;
    progress.Create();
    EnableWindow(false);
    // Reads the file OfferHistory has just written; if this fails too, the user is told and no
    // further offer is made.
    read = ReadArchiveFile(archive_path);
    if (!read.ok()) {
      progress.Close();
      EnableWindow(true);
      prompter().ShowMessage(read.message);
      return false;
    }
  }
  archive_ = std::move(read.archive);
  const int n = archive_.table.draw_count();
  views_->OnHistoryLoaded(archive_.table);  // also the spin ranges 1..N-1, 0..N, 1..N
  archive_.table.SetLoaded(true);

  EditControl& count = Edit(ids::kCountEdit);
  // "-1" stands for no count chosen yet. The default is 340 plus the last digit of the starting
  // second: a start at second 27 gives 347.
  if (count.text() != "-1") {
    target_count_ = count.IntValue();
  } else {
    target_count_ = 340 + seconds % 10;
    count.SetText(Format("%d", target_count_));
  }
  EditControl& range = Edit(ids::kRangeEdit);
  // The default range uses the count edit, so the count has to be settled first. With 2000 draws
  // and a count of 347 it is 2000 - 347 - 1 = 1652.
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
    // The second argument is true only if the number, formatted again, gives the same text: "340"
    // does, while "0340" and "abc" do not.
    Spin(spin).SetPos(text.IntValue(), Format("%d", text.IntValue()) == text.text());
  }

  views_->ShowNewestDraw();
  EnableWindow(true);
  progress.Close();
  return true;
}

// Shows the list at the selected tab's index and hides the other four; an index outside 0 to 4
// hides all five. Any id other than kWinningTab is treated as the sequence tab.
void CTallyrollDlg::ShowLowerList(int tab_id) {
  const auto& lists = tab_id == ids::kWinningTab ? kWinningLists : kSequenceLists;
  int index = Tab(tab_id).cur_sel();
  for (std::size_t i = 0; i < lists.size(); ++i) {
    List(lists[i]).Show(static_cast<int>(i) == index);
  }
}

// Has to run before anything is written, because the saving code reads values_ and the pages'
// members rather than the controls.
void CTallyrollDlg::CollectSettings() {
  CopyControlsToValues();
  const ListBoxControl& positions = List(ids::kPositionList);
  for (int i = 0; i < 43; ++i) values_.positions[i] = positions.IsSelected(i) ? 1 : 0;
  deletion_->CopyControlsToMembers();
  combination_->CopyControlsToMembers();
}

// Also the way taken after a yes in OnCancel. kIdOk is sent only once the save has succeeded, so
// the application loop can rely on that code.
void CTallyrollDlg::OnOK() {
  flags_.StopRequested = 1;
  CollectSettings();
  // The tab is remembered when saving, but switching tabs is no reason to ask about saving.
  values_.main_tab = Tab(ids::kMainTab).cur_sel();
  // Saved while the window is still open, so that a failed save leaves the user in it.
  if (!SaveSettingsOrSay()) return;
  EndDialog(kIdOk);
}

void CTallyrollDlg::OnCancel() {
  // Leaving without saving would lose what changed since the start: ask first.
  if (initialized() && SettingsChanged()) {
    switch (prompter().AskYesNoCancel("設定を保存しますか?")) {
      case YesNoCancel::kYes:
        // OnOK leaves the window open if the save fails, so a yes does not end the dialog in that
        // case.
        OnOK();
        return;
      case YesNoCancel::kNo:
        break;
      case YesNoCancel::kCancel:
        return;
    }
  }
  LeaveWithoutSaving();
}

// Ends the dialog without a question; OnCancel comes here after a no or when nothing changed, and
// OnInitDialog when loading failed.
void CTallyrollDlg::LeaveWithoutSaving() {
  flags_.StopRequested = 1;
  KeepWindowPlace();
  EndDialog(kIdCancel);
}

void CTallyrollDlg::KeepWindowPlace() {
  // Where the window stands is no setting the user is asked about: a window moved and then
  // left without saving opens there next time. Only into a settings file the user already has
  // and that was read, and only when the place changed.
  const std::string path = ProgramFilePath(kFileSettings);
  const WindowPlacement& place = placement();
  if (!place.valid() || !settings_unreadable_.empty() ||
      ProfileFileStatus(path) != ReadStatus::kOk) {
    return;
  }
  // The file is read into a copy, so values_ stays untouched and the place is compared with what
  // the file holds now, not with what was loaded at the start.
  MainSettings saved = values_;
  LoadMainSettings(path, saved);
  // The stored maximized value is a number, and anything but zero counts as maximized.
  if (saved.window_x == place.x && saved.window_y == place.y && saved.window_width == place.width &&
      saved.window_height == place.height && (saved.window_maximized != 0) == place.maximized) {
    return;
  }
  saved.window_x = place.x;
  saved.window_y = place.y;
  saved.window_width = place.width;
  saved.window_height = place.height;
  saved.window_maximized = place.maximized ? 1 : 0;
  ProfileBatch batch(path);
  SaveWindowPlace(path, saved);
  batch.Commit();
}

// Closing the window asks the same question as leaving without saving from the menu.
void CTallyrollDlg::OnClose() {
  OnCancel();
}

// Empty until Load has marked the table as loaded. A window that starts before the first draw is
// shown from draw 1: a start of -5 with an end of 300 reads as 1 to 300.
std::string CTallyrollDlg::StatusText() const {
  if (!archive_.table.loaded()) return {};
  const AnalysisWindow& w = views_->session().window();
  const std::string shown =
      Format("第%d回〜第%d回  個数計算範囲 %s  数列の基準値 %s", std::max(w.start, 1), w.end,
             Edit(ids::kRangeEdit).text().c_str(), Edit(ids::kBaseEdit).text().c_str());
  const std::string& notice = views_->edit_notice();
  return notice.empty() ? shown : shown + "    " + notice;
}

void CTallyrollDlg::ShowHelp() {
  // The guide's page for what is on screen: the 予想 page has one of its own.
  constexpr int kBatchTab = 2;
  const char* page = Tab(ids::kMainTab).cur_sel() == kBatchTab ? "prediction" : "main-window";
  // The text below is shown only when the front end could not show the guide page.
  if (prompter().ShowGuide(page)) return;
  prompter().ShowMessage(
      "Numeralia の使い方\n\n"
      "・上段の <<, <--, ++>, >> で分析する抽選回を動かし、回数のボタンで回を指定します。\n"
      "・対象の抽選回数、数列の基準値、個数計算範囲を入力して Enter で反映します。\n"
      "・[選択] で数列番号を選び、[計算] で過去の当選状況を集計します。[計算中止] で止まります。\n"
      "・[数列分析] は数列ごとの当選順位を集計し、下段の [数列] タブに表示します。\n"
      "・出力メニューの分析は結果を CSV ファイルに書き出します。\n"
      "・その他メニューから最新データの取得、CSV からの取込、メール設定ができます。\n"
      "・終了メニューの [保存して終了] で設定を保存します。Esc や Ctrl+Q で終了するとき、\n"
      "  設定が変わっていれば保存するかどうかを確認します。\n"
      "・F10 でメニュー、Alt+下線の文字で各メニューを開けます。");
}

void CTallyrollDlg::ShowAbout() {
  AboutDialog about(prompter(), [this] { OpenSupportPage(prompter()); });
  prompter().RunModal(about);
}

MailSettings CTallyrollDlg::mail_settings() const {
  return MailSettingsOf(values_);
}

// Works on a copy and stores it back in values_ whatever the outcome of the command; nothing here
// writes the settings file.
void CTallyrollDlg::EditMailSettings() {
  MailSettings mail = mail_settings();
  RunMailSettingsCommand(mail, prompter());
  StoreMailSettings(mail, values_);
}

// The context points into this dialog, so it must not be used after the dialog is gone.
// last_fetch_ is emptied first, so that it does not show the result of an earlier fetch.
void CTallyrollDlg::FetchLatestResults() {
  RetrievalContext context;
  context.archive = &archive_;
  context.dialog_start_time = flags_.DialogStartTime;
  context.prompter = &prompter();
  context.end_dialog = [this](int code) { EndDialog(code); };
  context.report = &last_fetch_;
  last_fetch_ = {};
  FetchLatestResultsCommand(context);
}

void CTallyrollDlg::CheckUpdate() {
  UpdateContext context;
  context.prompter = &prompter();
  // An end code of kEndUpdate makes the application loop return to its caller instead of opening
  // another dialog.
  context.end_dialog = [this](int code) { EndDialog(code); };
  CheckForUpdate(context);
}

void CTallyrollDlg::ImportHistory() {
  FileDialogSpec spec;
  spec.default_extension = "csv";
  spec.filters = {{"CSV ファイル (*.csv)", "*.csv"}, {"すべてのファイル (*.*)", "*"}};
  std::vector<std::string> files = prompter().AskOpenFiles(spec);
  // No file chosen means the user gave up, so nothing is imported or said.
  if (files.empty()) return;
  ImportResult result = ImportHistoryIntoArchive(files, ProgramFilePath(kFileArchive), archive_);
  std::string message = result.message;
  for (const std::string& note : result.notes) message += "\n" + note;
  prompter().ShowMessage(message);
  // Comes after the message, so the user has read the result before the window goes. The restart
  // carries the settings over and reads the archive anew.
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

// Positions outside 1 to 43 are dropped: {0, 5, 44} becomes {5}. If none is left, the empty
// selection is passed on.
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

// The table is indexed from 1 to 7 and the id array from 0, hence k - 1. A list that is not found,
// or is no list box, leaves its entry empty.
SequenceRowTable CTallyrollDlg::SequenceRows() const {
  // What the " 数 列 " page's lists show.
  SequenceRowTable rows;
  for (int k = 1; k <= 7; ++k) {
    const auto* list =
        dynamic_cast<const ListBoxControl*>(sequence_->Find(ids::kSequenceLists[k - 1]));
    if (!list) continue;
    for (const std::string& item : list->items()) rows[k].push_back(SequenceRowNumber(item));
  }
  return rows;
}

// Looks up the same control ids as SequenceRows, but on the combination page, and takes the
// selected items where SequenceRows takes all of them.
SequenceRowTable CTallyrollDlg::PatternRows() const {
  SequenceRowTable rows;
  for (int k = 1; k <= 7; ++k) {
    const auto* list =
        dynamic_cast<const ListBoxControl*>(combination_->Find(ids::kSequenceLists[k - 1]));
    if (list) rows[k] = list->SelectedItems();
  }
  return rows;
}

// The draw number travels through the button's caption: Jump is given no number, so the caption
// has to be set first.
void CTallyrollDlg::ShowDraw(int draw) {
  Button(ids::kTargetDrawButton).SetText(Format("%d", draw));
  views_->Jump(false);
}

// The report path is handed on as a pointer, which is never null here because it comes from a
// reference; the two analyses below do the same.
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
