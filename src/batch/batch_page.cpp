#include "batch/batch_page.h"

#include "batch/best_report_row.h"
#include "platform/fileio.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "res/templates.h"

namespace tallyroll {
namespace {

using namespace batch_ids;

constexpr const char* kSection = "command";
constexpr int kMissingInteger = -32768;
constexpr const char* kMissingText = "None";

constexpr const char* kCompleted = "計算終了....";
constexpr const char* kStopped = "計算中止....";

// The check boxes kept in the settings, in the order they are written.
struct CheckKey {
  int id;
  const char* key;
};
constexpr CheckKey kCheckKeys[] = {
    {kPastWinningCheck, "calc1"}, {kBestSelectionCheck, "calc2"}, {kBestDeletionCheck, "calc3"},
    {kMailCheck, "mail1"},        {kMailEachCheck, "mail2"},      {kSortCheck, "mail3"},
};

struct EditKey {
  int edit;
  int spin;
  const char* key;
};
constexpr EditKey kEditKeys[] = {
    {kPastWinningGapEdit, kPastWinningGapSpin, "edit1"},
    {kBestSelectionGapEdit, kBestSelectionGapSpin, "edit2"},
};

std::string ResourceFormat(int id, int value) {
  return Format(LoadResourceString(id).c_str(), value);
}

}  // namespace

BatchPage::BatchPage(Prompter& prompter, BatchPageOwner& owner)
    : Dialog(BatchPageTemplate(), prompter), owner_(owner) {
  Check(kManualRadio).SetCheck(1);
  for (int id : {kPastWinningCheck, kBestSelectionCheck, kBestDeletionCheck}) {
    Check(id).SetCheck(1);
  }
  for (const EditKey& e : kEditKeys) {
    Spin(e.spin).SetRange(1, 100);
    Spin(e.spin).SetPos(1);
  }
  On(kRunButton, Notification::kClicked, [this] { RunBatch(); });
  On(kSequenceAnalysisButton, Notification::kClicked,
     [this] { RunBusy(&BatchPageOwner::RunSequenceAnalysis); });
  On(kTargetCountButton, Notification::kClicked,
     [this] { RunBusy(&BatchPageOwner::RunTargetCountSearch); });
}

bool BatchPage::OnInitDialog() {
  for (const EditKey& e : kEditKeys) Spin(e.spin).SetRange(1, 100);
  return true;
}

void BatchPage::LoadSettings(const std::string& ini_path) {
  const int mode = GetProfileInteger(ini_path, kSection, "calcmode", kMissingInteger);
  if (mode != kMissingInteger) {
    // 0 is the automatic mode; any other value counts as manual, the default.
    Check(kAutomaticRadio).SetCheck(mode == 0 ? 1 : 0);
    Check(kManualRadio).SetCheck(mode == 0 ? 0 : 1);
  }
  for (const CheckKey& c : kCheckKeys) {
    const int value = GetProfileInteger(ini_path, kSection, c.key, kMissingInteger);
    if (value != kMissingInteger) Check(c.id).SetCheck(value != 0 ? 1 : 0);
  }
  for (const EditKey& e : kEditKeys) {
    const std::string text = GetProfileText(ini_path, kSection, e.key, kMissingText);
    if (text == kMissingText) continue;
    Edit(e.edit).SetText(text);
    // The spin follows a plain number; any other text stays as written.
    const int value = LeadingInt(text);
    Spin(e.spin).SetPos(value, false);
  }
}

void BatchPage::SaveSettings(const std::string& ini_path) const {
  WriteProfileText(ini_path, kSection, "calcmode", Format("%d", Checked(kAutomaticRadio) ? 0 : 1));
  for (const CheckKey& c : kCheckKeys) {
    WriteProfileText(ini_path, kSection, c.key, Format("%d", Check(c.id).check()));
  }
  for (const EditKey& e : kEditKeys) {
    WriteProfileText(ini_path, kSection, e.key, Edit(e.edit).text());
  }
}

bool BatchPage::Checked(int id) const {
  return Check(id).check() != 0;
}

void BatchPage::AddLine(const std::string& line) {
  List(kResultList).AddString(line);
}

void BatchPage::RunBusy(void (BatchPageOwner::*command)()) {
  if (running_) return;
  running_ = true;
  owner_.EnterBusyState();
  (owner_.*command)();
  owner_.LeaveBusyState();
  running_ = false;
}

void BatchPage::RunBatch() {
  if (running_) return;
  running_ = true;
  owner_.EnterBusyState();
  List(kResultList).ResetContent();
  const Outcome outcome = Checked(kAutomaticRadio) ? RunAutomatic() : RunManual();
  AddLine(outcome == Outcome::kCompleted ? kCompleted : kStopped);
  mail_body_.clear();
  owner_.LeaveBusyState();
  running_ = false;
}

BatchPage::Outcome BatchPage::RunManual() {
  const int columns = owner_.LargestPatternSize();
  std::vector<int> positions = owner_.GetPositionSelection();
  if (columns == 0 && positions.empty()) {
    prompter().ShowMessage(LoadResourceString(115));
    return Outcome::kStopped;
  }
  if (!positions.empty()) ComposeSequenceTable(kManualRadio, positions, -1, -1, -1, -1);
  if (columns > 0) ComposePredictionTable(kManualRadio, columns);
  return Outcome::kCompleted;
}

BatchPage::Outcome BatchPage::RunAutomatic() {
  // A stopped analysis leaves a partial report; it must never be reused.
  auto stopped = [this] {
    if (!report_path_.empty()) RemoveFile(report_path_);
    return Outcome::kStopped;
  };
  std::vector<int> positions;
  if (Checked(kPastWinningCheck)) {
    mail_body_.clear();
    AddLine(ResourceFormat(104, 1));
    report_path_.clear();
    if (owner_.RunPastWinningAnalysis(report_path_, 1) == 0) return stopped();
    AddLine(ResourceFormat(105, 2));
    if (!TabulateReport(kPastWinningCheck, Edit(kPastWinningGapEdit).IntValue(), positions)) {
      return Outcome::kStopped;
    }
    if ((Checked(kBestSelectionCheck) || Checked(kBestDeletionCheck)) && !positions.empty()) {
      owner_.SetPositionSelection(positions);
    }
  }
  if (Checked(kBestSelectionCheck)) {
    mail_body_.clear();
    const int target = Edit(kBestSelectionGapEdit).IntValue();
    report_path_.clear();
    if (owner_.RunBestSelectionAnalysis(report_path_) == 0) return stopped();
    if (!TabulateReport(kBestSelectionCheck, target, positions)) return Outcome::kStopped;
    if (Checked(kBestDeletionCheck) && !positions.empty()) owner_.SetPositionSelection(positions);
  }
  if (Checked(kBestDeletionCheck)) {
    mail_body_.clear();
    report_path_.clear();
    if (owner_.RunBestDeletionAnalysis(report_path_) == 0) return stopped();
    if (!TabulateReport(kBestDeletionCheck, -1, positions)) return Outcome::kStopped;
    if (!positions.empty()) owner_.SetPositionSelection(positions);
  }
  if (!Checked(kMailEachCheck) && Checked(kMailCheck)) {
    AddLine(SendResultMail() ? "メール送信しました" : "メールを送信できませんでした。");
  }
  return Outcome::kCompleted;
}

bool BatchPage::TabulateReport(int title_id, int target, std::vector<int>& positions) {
  // A fresh result for every report, so that a report without a matching row never shows
  // the numbers of an earlier analysis.
  std::array<int, kMaxReportNumbers> numbers{};
  int count = 0, target_used = target, best_units = -1, best_win_count = -1;
  if (!SelectBestReportRow(report_path_, numbers, count, target_used, best_units, best_win_count)) {
    AddLine("分析結果を読み込めませんでした：" + report_path_);
    return false;
  }
  // Past-winning patterns fill their seven columns with leading zeros; those are no positions.
  positions.clear();
  for (int i = 0; i < count; ++i) {
    if (numbers[i] >= 1 && numbers[i] <= 43) positions.push_back(numbers[i]);
  }
  ComposeSequenceTable(title_id, positions, target, target_used, best_units, best_win_count);
  return true;
}

bool BatchPage::SendResultMail() {
  const std::string subject = ResourceFormat(108, owner_.DrawCount() + 1);
  mail_body_.push_back(LoadResourceString(102));
  if (mail_sender_) return mail_sender_(subject, mail_body_);
  return SendMail(owner_.Mail(), subject, mail_body_, prompter(), timeouts_);
}

}  // namespace tallyroll
