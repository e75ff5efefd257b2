#include "app/tallyroll_dlg.h"

#include "app/command_ids.h"
#include "files/file_names.h"
#include "mail/mail_settings_dialog.h"
#include "platform/clock.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "res/templates.h"
#include "retrieval/retrieve_latest_results.h"
#include "store/archive_reader.h"

namespace tallyroll {
namespace {

// The lists standing on one spot under each lower tab control, in tab order.
const std::array<int, 5> kWinningLists = {1028, 1036, 1039, 1040, 1041};
const std::array<int, 5> kSequenceLists = {1029, 1022, 1024, 1031, 1174};

// Edits and their spin buttons.
constexpr int kCountEdit = 1062, kCountSpin = 1063;
constexpr int kBaseEdit = 1064, kBaseSpin = 1065;
constexpr int kRangeEdit = 1066, kRangeSpin = 1071;

}  // namespace

CTallyrollDlg::CTallyrollDlg(Prompter& prompter)
    : Dialog(MainTemplate(), prompter), progress_(prompter) {
  BindFrame();
}

CTallyrollDlg::~CTallyrollDlg() = default;

void CTallyrollDlg::BindFrame() {
  On(1167, Notification::kSelChange, [this] { ShowLowerList(1167); });
  On(1168, Notification::kSelChange, [this] { ShowLowerList(1168); });
  On(1033, Notification::kClicked, [this] { stop_requested_ = 1; });
  OnCommand(kCmdSaveAndExit, [this] { OnOK(); });
  OnCommand(kCmdExitWithoutSaving, [this] { OnCancel(); });
  OnCommand(kCmdAbout, [this] { ShowAbout(); });
  OnCommand(kCmdDeleteWorkFiles, [this] { DeleteWorkFiles(prompter()); });
  OnCommand(kCmdMailSettings, [this] { EditMailSettings(); });
  OnCommand(kCmdFetchResults, [this] { FetchLatestResults(); });
  OnSysCommand(kSysCmdAbout, [this] { ShowAbout(); });
}

void CTallyrollDlg::ExchangeSettings(int direction) {
  const std::string path = ProgramFilePath(kFileSettings);
  if (direction == 0) {
    LoadMainSettings(path, values_);
  } else {
    SaveMainSettings(path, values_);
  }
}

void CTallyrollDlg::CopyValuesToControls() {
  Edit(kBaseEdit).SetText(values_.prev);
  Edit(kCountEdit).SetText(values_.count);
  Edit(kRangeEdit).SetText(values_.range);
  Check(1068).SetCheck(values_.optimize);
  Check(1069).SetCheck(values_.min_value1);
  Check(1070).SetCheck(values_.min_value2);
  Check(1073).SetCheck(values_.min_value3);
  Check(1072).SetCheck(values_.efect_suuretu);
}

void CTallyrollDlg::CopyControlsToValues() {
  values_.prev = Edit(kBaseEdit).text();
  values_.count = Edit(kCountEdit).text();
  values_.range = Edit(kRangeEdit).text();
  values_.optimize = Check(1068).check();
  values_.min_value1 = Check(1069).check();
  values_.min_value2 = Check(1070).check();
  values_.min_value3 = Check(1073).check();
  values_.efect_suuretu = Check(1072).check();
}

bool CTallyrollDlg::OnInitDialog() {
  CopyValuesToControls();
  start_time_ = OleNow();
  system_menu_item_ = !LoadResourceString(101).empty();

  TabControl& pages = Tab(1067);
  pages.DeleteAllItems();
  for (const char* caption : {" 数 列 ", "組合せ予想", " 予 想 ", "削除数字"}) {
    pages.InsertItem(pages.count(), caption);
  }
  pages.SetCurSel(0);

  TabControl& winning = Tab(1167);
  TabControl& sequences = Tab(1168);
  for (TabControl* tab : {&winning, &sequences}) {
    tab->DeleteAllItems();
    tab->InsertItem(0, tab == &winning ? "当選" : "数列");
    for (const char* caption : {"一個", "二個組", "三個組", "その他"}) {
      tab->InsertItem(tab->count(), caption);
    }
    tab->SetCurSel(0);
    ShowLowerList(tab->id());
  }

  ListBoxControl& positions = List(1021);
  std::vector<std::string> rows;
  for (int i = 1; i <= 43; ++i) rows.push_back(Format("%2d", i));
  positions.SetItems(std::move(rows));
  for (int i = 0; i < 43; ++i) {
    if (values_.positions[i] != 0) positions.SetSel(i, true);
  }

  Button(1033).Enable(false);
  if (!Load()) {
    OnCancel();
    return false;
  }
  Static(1034).SetText(Format("%d選択", positions.SelCount()));
  return true;
}

bool CTallyrollDlg::Load() {
  const int seconds = start_time_.second();
  progress_.SetMessage("データをロードしています。");
  progress_.Create();
  EnableWindow(false);

  ArchiveReadResult read = ReadArchiveFile(ProgramFilePath(kFileArchive));
  if (!read.ok()) {
    progress_.Close();
    EnableWindow(true);
    prompter().ShowMessage(read.message);
    return false;
  }
  archive_ = std::move(read.archive);
  const int n = archive_.table.draw_count();
  archive_.table.SetLoaded(true);
  PumpOneMessage();

  Spin(kCountSpin).SetRange(1, n - 1);
  Spin(kBaseSpin).SetRange(0, n);
  Spin(kRangeSpin).SetRange(1, n);

  EditControl& count = Edit(kCountEdit);
  if (count.text() != "-1") {
    target_count_ = count.IntValue();
  } else {
    target_count_ = 340 + seconds % 10;
    count.SetText(Format("%d", target_count_));
  }
  EditControl& range = Edit(kRangeEdit);
  if (range.text() != "-1") {
    count_range_ = range.IntValue();
  } else {
    count_range_ = n - count.IntValue() - 1;
    range.SetText(Format("%d", count_range_));
  }
  // A stored text that is not a plain number ("abc") stays in its edit as the user wrote it.
  for (auto [spin, edit] : {std::pair{kCountSpin, kCountEdit}, std::pair{kBaseSpin, kBaseEdit},
                            std::pair{kRangeSpin, kRangeEdit}}) {
    const EditControl& text = Edit(edit);
    Spin(spin).SetPos(text.IntValue(), Format("%d", text.IntValue()) == text.text());
  }

  EnableWindow(true);
  progress_.Close();
  return true;
}

void CTallyrollDlg::ShowLowerList(int tab_id) {
  const auto& lists = tab_id == 1167 ? kWinningLists : kSequenceLists;
  int index = Tab(tab_id).cur_sel();
  for (std::size_t i = 0; i < lists.size(); ++i) {
    List(lists[i]).Show(static_cast<int>(i) == index);
  }
}

void CTallyrollDlg::OnOK() {
  stop_requested_ = 1;
  CopyControlsToValues();
  const ListBoxControl& positions = List(1021);
  for (int i = 0; i < 43; ++i) values_.positions[i] = positions.IsSelected(i) ? 1 : 0;
  EndDialog(kIdOk);
}

void CTallyrollDlg::OnCancel() {
  stop_requested_ = 1;
  EndDialog(kIdCancel);
}

void CTallyrollDlg::OnClose() {
  OnCancel();
}

void CTallyrollDlg::ShowAbout() {
  AboutDialog about(prompter(), {});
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
  context.dialog_start_time = start_time_;
  context.prompter = &prompter();
  context.end_dialog = [this](int code) { EndDialog(code); };
  FetchLatestResultsCommand(context);
}

}  // namespace tallyroll
