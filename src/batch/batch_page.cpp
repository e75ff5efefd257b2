/*
 * Connects the batch page's controls to the batch runner and to the owner that performs the
 * analyses. The constructor sets defaults and button handlers, and loading settings replaces only
 * the values the file holds. A click reads the controls into options, hands them to the runner and
 * receives its lines, messages and mails through callbacks. The batch and the two single analyses
 * share one running flag, so none of them starts while another is under way.
 */
#include "batch/batch_page.h"

#include "platform/profile.h"
#include "platform/text.h"
#include "res/batch_texts.h"
#include "res/templates.h"

namespace tallyroll {
namespace {

using namespace batch_ids;

// Marks a key absent from the settings, so that the control keeps the state it already has. A
// stored value equal to it would be taken as absent too.
constexpr int kMissingInteger = -32768;
constexpr const char* kMissingText = "None";

// The check boxes kept in the settings, in the order they are written.
struct CheckKey {
  int id;
  const char* key;
};
constexpr CheckKey kCheckKeys[] = {
    {kPastWinningCheck, kPastWinningKey},   {kBestSelectionCheck, kBestSelectionKey},
    {kBestDeletionCheck, kBestDeletionKey}, {kMailCheck, kMailKey},
    {kMailEachCheck, kMailEachKey},         {kSortCheck, kSortKey},
};

// A gap's edit and its spin go together under one key; the text of the edit is what gets saved.
struct EditKey {
  int edit;
  int spin;
  const char* key;
};
constexpr EditKey kEditKeys[] = {
    {kPastWinningGapEdit, kPastWinningGapSpin, kPastWinningGapKey},
    {kBestSelectionGapEdit, kBestSelectionGapSpin, kBestSelectionGapKey},
};

}  // namespace

// The runner is built with empty options, which PrepareRun fills in before a batch. The callbacks
// capture this page, so the page must outlive any run. Inside them prompter is reached through
// this, because the constructor's parameter hides the method of that name.
BatchPage::BatchPage(Prompter& prompter, BatchPageOwner& owner)
    : Dialog(BatchPageTemplate(), prompter),
      owner_(owner),
      run_(owner, {},
           {[this](const std::string& line) { AddLine(line); },
            [this](const std::string& text) { this->prompter().ShowMessage(text); },
            [this](const std::string& subject, const std::vector<std::string>& body) {
              return SendResultMail(subject, body);
            }}) {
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
    // The text is saved as typed, not as a number, so an entry that is no number comes back
    // unchanged.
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
  // A click that arrives while a command is still working is dropped, not queued. Without this, a
  // nested call would leave the busy state and clear the flag before the outer command had
  // finished.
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
  // The lines of the previous batch go before the runner starts adding its own through AddLine.
  List(kResultList).ResetContent();
  // Gives the runner its texts and options, which it lacks after construction; this has to come
  // before Run.
  PrepareRun();
  run_.Run(ReadOptions());
  owner_.LeaveBusyState();
  running_ = false;
}

BatchPlan BatchPage::ReadPlan() const {
  BatchPlan plan;
  plan.past_winning = Checked(kPastWinningCheck);
  plan.best_selection = Checked(kBestSelectionCheck);
  plan.best_deletion = Checked(kBestDeletionCheck);
  // The gaps come from the edits, not the spins, so a typed number counts even if the spin stands
  // elsewhere.
  plan.past_winning_gap = Edit(kPastWinningGapEdit).IntValue();
  plan.best_selection_gap = Edit(kBestSelectionGapEdit).IntValue();
  // No check box stands behind this one: a batch started from the page has it set whatever the
  // controls show.
  plan.select_all = true;
  return plan;
}

BatchOptions BatchPage::ReadOptions() const {
  BatchOptions options;
  options.automatic = Checked(kAutomaticRadio);
  options.sorted = Checked(kSortCheck);
  options.mail_each = Checked(kMailEachCheck);
  options.mail = Checked(kMailCheck);
  options.plan = ReadPlan();
  return options;
}

void BatchPage::PrepareRun() {
  run_.set_texts(BatchPageTexts());
  run_.set_options(ReadOptions());
}

bool BatchPage::SendResultMail(const std::string& subject, const std::vector<std::string>& body) {
  // A sender that has been set replaces the real mailing entirely, and its return value goes back
  // to the runner. Otherwise the mail settings are asked from the owner at each send, not kept
  // from the start of the batch.
  if (mail_sender_) return mail_sender_(subject, body);
  return SendMail(owner_.Mail(), subject, body, prompter(), timeouts_);
}

}  // namespace tallyroll
