/*
 * Runs the page's commands and stores its controls in the settings file. A run enters the owner's
 * busy state, fills the result list and then takes either the manual path, which tabulates the
 * current selections, or the automatic one, which passes a plan, a runner and hooks to
 * RunBatchSequence and presents each finished step. The tables and SendResultMail share
 * mail_body_, so lines must be added before the mail goes out. running_ keeps a second command
 * from starting until the first has left the busy state.
 */
#include "batch/batch_page.h"

#include "platform/profile.h"
#include "platform/text.h"
#include "res/templates.h"

namespace tallyroll {
namespace {

using namespace batch_ids;

// Passed as the default of a read, so that an absent key can be told from a stored one. A control
// whose key is absent keeps the state it already has.
constexpr int kMissingInteger = -32768;
constexpr const char* kMissingText = "None";

constexpr const char* kCompleted = "計算終了....";
constexpr const char* kStopped = "計算中止....";

// The check boxes kept in the settings, in the order they are written.
struct CheckKey {
  int id;
  const char* key;
};
// Loading and saving both walk this table, so a box added here is read and written under the same
// key.
constexpr CheckKey kCheckKeys[] = {
    {kPastWinningCheck, kPastWinningKey},   {kBestSelectionCheck, kBestSelectionKey},
    {kBestDeletionCheck, kBestDeletionKey}, {kMailCheck, kMailKey},
    {kMailEachCheck, kMailEachKey},         {kSortCheck, kSortKey},
};

struct EditKey {
  int edit;
  int spin;
  const char* key;
};
constexpr EditKey kEditKeys[] = {
    {kPastWinningGapEdit, kPastWinningGapSpin, kPastWinningGapKey},
    {kBestSelectionGapEdit, kBestSelectionGapSpin, kBestSelectionGapKey},
};

// The resource string serves as the format itself, so it must hold exactly one conversion for an
// int.
std::string ResourceFormat(int id, int value) {
  return Format(LoadResourceString(id).c_str(), value);
}

// The check box whose caption titles the table of an analysis.
int TitleOf(AnalysisKind kind) {
  switch (kind) {
    case AnalysisKind::kPastWinning:
      return kPastWinningCheck;
    case AnalysisKind::kBestSelection:
      return kBestSelectionCheck;
    default:
      return kBestDeletionCheck;
  }
}

// The automatic mode's analyses as the owner runs them. The path of the running analysis's
// report shows in `current_path` (the page's report_path()) from the moment the owner stores it.
class OwnerAnalysisRunner : public BatchAnalysisRunner {
 public:
  // Both references are kept, so the owner and the path string must outlive the runner.
  OwnerAnalysisRunner(BatchPageOwner& owner, std::string& current_path)
      : owner_(owner), current_path_(current_path) {}

  bool RunToReport(AnalysisKind kind, bool select_all, std::string& report_path) override {
    // Cleared first, so that a run which stops before it stores a path reports an empty one and
    // not the path of the analysis before it.
    current_path_.clear();
    const bool complete = Run(kind, select_all);
    report_path = current_path_;
    return complete;
  }
  void SetSelection(const std::vector<int>& positions) override {
    owner_.SetPositionSelection(positions);
  }

 private:
  bool Run(AnalysisKind kind, bool select_all) {
    switch (kind) {
      case AnalysisKind::kPastWinning:
        // Only this analysis receives select_all, as 1 or 0; the owner's int result becomes true
        // for any value but 0.
        return owner_.RunPastWinningAnalysis(current_path_, select_all ? 1 : 0) != 0;
      case AnalysisKind::kBestSelection:
        return owner_.RunBestSelectionAnalysis(current_path_) != 0;
      case AnalysisKind::kBestDeletion:
        return owner_.RunBestDeletionAnalysis(current_path_) != 0;
      default:
        return false;  // not part of the page's sequence
    }
  }

  BatchPageOwner& owner_;
  std::string& current_path_;
};

}  // namespace

BatchPage::BatchPage(Prompter& prompter, BatchPageOwner& owner)
    : Dialog(BatchPageTemplate(), prompter), owner_(owner) {
  // These are the defaults on which LoadSettings builds: manual mode, all three analyses on and
  // both gaps at 1.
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
  // One read of the file for the page's keys (joins a batch the caller has open).
  ProfileBatch batch(ini_path);
  // A stored 0 selects automatic, 1 or 5 selects manual, and without the key both radio buttons
  // stay as they are.
  const int mode = GetProfileInteger(ini_path, kBatchSection, kBatchModeKey, kMissingInteger);
  if (mode != kMissingInteger) {
    // 0 is the automatic mode; any other value counts as manual, the default.
    Check(kAutomaticRadio).SetCheck(mode == 0 ? 1 : 0);
    Check(kManualRadio).SetCheck(mode == 0 ? 0 : 1);
  }
  for (const CheckKey& c : kCheckKeys) {
    const int value = GetProfileInteger(ini_path, kBatchSection, c.key, kMissingInteger);
    if (value != kMissingInteger) Check(c.id).SetCheck(value != 0 ? 1 : 0);
  }
  for (const EditKey& e : kEditKeys) {
    const std::string text = GetProfileText(ini_path, kBatchSection, e.key, kMissingText);
    if (text == kMissingText) continue;
    Edit(e.edit).SetText(text);
    // The spin follows a plain number; any other text stays as written.
    const int value = LeadingInt(text);
    Spin(e.spin).SetPos(value, false);
  }
}

void BatchPage::SaveSettings(const std::string& ini_path) const {
  // Written the way LoadSettings reads it: 0 for automatic, 1 for manual.
  WriteProfileText(ini_path, kBatchSection, kBatchModeKey,
                   Format("%d", Checked(kAutomaticRadio) ? 0 : 1));
  for (const CheckKey& c : kCheckKeys) {
    WriteProfileText(ini_path, kBatchSection, c.key, Format("%d", Check(c.id).check()));
  }
  for (const EditKey& e : kEditKeys) {
    // The text is saved as it stands, not as a number, so an entry that is no plain number
    // survives a save and a load.
    WriteProfileText(ini_path, kBatchSection, e.key, Edit(e.edit).text());
  }
}

bool BatchPage::Checked(int id) const {
  return Check(id).check() != 0;
}

void BatchPage::AddLine(const std::string& line) {
  List(kResultList).AddString(line);
}

void BatchPage::RunBusy(void (BatchPageOwner::*command)()) {
  // The flag is shared with RunBatch, so a click that arrives while either kind of command runs is
  // dropped, not queued.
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
  // Both modes only return their outcome; the closing line, the cleanup and the end of the busy
  // state stay here and so happen for a stopped run too.
  const Outcome outcome = Checked(kAutomaticRadio) ? RunAutomatic() : RunManual();
  AddLine(outcome == Outcome::kCompleted ? kCompleted : kStopped);
  // Emptied after the run, so the next manual run, which does not clear it itself, starts with no
  // old lines.
  mail_body_.clear();
  owner_.LeaveBusyState();
  running_ = false;
}

BatchPage::Outcome BatchPage::RunManual() {
  const int columns = owner_.LargestPatternSize();
  std::vector<int> positions = owner_.GetPositionSelection();
  // With neither a pattern row nor a position selected there is nothing to tabulate: the user gets
  // a message and the list ends with the stopped line.
  if (columns == 0 && positions.empty()) {
    prompter().ShowMessage(LoadResourceString(115));
    return Outcome::kStopped;
  }
  // The four -1 values mark a table of the user's own selection, which has no target or best
  // result to show.
  if (!positions.empty()) ComposeSequenceTable(kManualRadio, positions, -1, -1, -1, -1);
  if (columns > 0) ComposePredictionTable(kManualRadio, columns);
  return Outcome::kCompleted;
}

BatchPlan BatchPage::ReadPlan() const {
  BatchPlan plan;
  plan.past_winning = Checked(kPastWinningCheck);
  plan.best_selection = Checked(kBestSelectionCheck);
  plan.best_deletion = Checked(kBestDeletionCheck);
  plan.past_winning_gap = Edit(kPastWinningGapEdit).IntValue();
  plan.best_selection_gap = Edit(kBestSelectionGapEdit).IntValue();
  // The page has no control for this; the automatic mode asks for it every time.
  plan.select_all = true;
  return plan;
}

BatchPage::Outcome BatchPage::RunAutomatic() {
  // The runner writes straight into report_path_, so report_path() can name the report while its
  // analysis is still running.
  OwnerAnalysisRunner runner(owner_, report_path_);
  BatchSequenceHooks hooks;
  hooks.started = [this](AnalysisKind kind) {
    // A starting step drops the lines of the one before, so they do not appear in its own mail.
    mail_body_.clear();
    if (kind == AnalysisKind::kPastWinning) AddLine(ResourceFormat(104, 1));
  };
  hooks.finished = [this](const BatchStepResult& step) { PresentStep(step); };
  if (!RunBatchSequence(ReadPlan(), runner, hooks).completed) return Outcome::kStopped;
  // With the mail-each box on, ComposeSequenceTable has already mailed each table, so this closing
  // mail is sent only when that box is off. A stopped sequence returns above and does not reach
  // it.
  if (!Checked(kMailEachCheck) && Checked(kMailCheck)) {
    AddLine(SendResultMail() ? "メール送信しました" : "メールを送信できませんでした。");
  }
  return Outcome::kCompleted;
}

void BatchPage::PresentStep(const BatchStepResult& step) {
  if (step.outcome == BatchStepOutcome::kStopped) return;
  // This line comes before the check for an unreadable report, so it appears in that case too.
  if (step.kind == AnalysisKind::kPastWinning) AddLine(ResourceFormat(105, 2));
  if (step.outcome == BatchStepOutcome::kUnreadable) {
    AddLine("分析結果を読み込めませんでした：" + step.report_path);
    return;
  }
  // A copy, because ComposeSequenceTable sorts the vector it is given and the step is const.
  std::vector<int> positions = step.positions;
  ComposeSequenceTable(TitleOf(step.kind), positions, step.target, step.target_used,
                       step.best_units, step.best_win_count);
}

bool BatchPage::SendResultMail() {
  // The subject names the coming draw: with 1500 draws stored it is 1501.
  const std::string subject = ResourceFormat(108, owner_.DrawCount() + 1);
  mail_body_.push_back(LoadResourceString(102));
  // A sender that has been set replaces SMTP entirely; the owner's mail settings and the timeouts
  // are then not used.
  if (mail_sender_) return mail_sender_(subject, mail_body_);
  return SendMail(owner_.Mail(), subject, mail_body_, prompter(), timeouts_);
}

}  // namespace tallyroll
