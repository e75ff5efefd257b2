/*
 * Works with three sets of 43 check buttons: numbers struck out directly, appearance ranks, and
 * the numbers derived from those ranks. RefreshDerivedFlags turns ranks into derived numbers with
 * the rows of the appearance list, and DeletedNumbers combines the direct and derived sets under
 * the condition radios. The rank and derived buttons are hidden but still take part. settings_
 * reaches the controls in OnInitDialog, so LoadSettings must come before it, and
 * CopyControlsToMembers must come before SaveSettings for changes to be kept.
 */
#include "pages/deletion_page.h"

#include "platform/text.h"
#include "res/dlg_130_deletion_page.h"
#include "res/templates.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

constexpr int kNumberPresetRadios[3] = {deletion_ids::kEvenPreset, deletion_ids::kOddPreset,
                                        deletion_ids::kAllValidPreset};
constexpr const int (&kRankPresetRadios)[5] = deletion_ids::kRankPresets;
// The order fixes the meaning of the stored condition: index 0 asks for both flags, 1 for either
// and 2 for nothing, as DeletedNumbers tests them.
constexpr int kConditionRadios[3] = {DeletionPageDialog::kAndRadio, DeletionPageDialog::kApplyRadio,
                                     DeletionPageDialog::kNoneRadio};
constexpr int kClearButton = deletion_ids::kClearButton;
constexpr int kInvertButton = deletion_ids::kInvertButton;

// Controls hidden whenever the page opens.
constexpr int kAlwaysHidden[] = {DeletionPageDialog::kAndRadio,
                                 deletion_ids::kRankPresets[0],
                                 deletion_ids::kRankPresets[1],
                                 deletion_ids::kRankPresets[2],
                                 deletion_ids::kRankPresets[3],
                                 deletion_ids::kRankPresets[4],
                                 ids::kAppearanceList,
                                 deletion_ids::kAppearanceCaption,
                                 deletion_ids::kRankCaption,
                                 deletion_ids::kDerivedCaption,
                                 deletion_ids::kRankToNumbersButton,
                                 deletion_ids::kRankClearButton,
                                 deletion_ids::kRankInvertButton};

// Gives the index of the first radio that is on, or -1; CheckIndex given -1 turns all of them off,
// so the two round-trip.
template <std::size_t N>
int CheckedIndex(const Dialog& d, const int (&radios)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (d.Check(radios[i]).check()) return static_cast<int>(i);
  }
  return -1;
}

template <std::size_t N>
void CheckIndex(Dialog& d, const int (&radios)[N], int index) {
  for (std::size_t i = 0; i < N; ++i) d.Check(radios[i]).SetCheck(static_cast<int>(i) == index);
}

}  // namespace

int DeletionPageDialog::NumberButtonId(int n) {
  return deletion_ids::NumberButtonId(n);
}

int DeletionPageDialog::RankButtonId(int r) {
  return deletion_ids::RankButtonId(r);
}

int DeletionPageDialog::DerivedButtonId(int n) {
  return deletion_ids::DerivedButtonId(n);
}

DeletionPageDialog::DeletionPageDialog(Prompter& prompter)
    : Dialog(DeletionPageTemplate(), prompter) {
  On(kNumberPresetRadios[0], Notification::kClicked,
     [this] { SetNumbers([](int n) { return n % 2 == 0; }); });
  On(kNumberPresetRadios[1], Notification::kClicked,
     [this] { SetNumbers([](int n) { return n % 2 == 1; }); });
  On(kNumberPresetRadios[2], Notification::kClicked,
     [this] { SetNumbers([](int) { return false; }); });
  On(kClearButton, Notification::kClicked, [this] { SetNumbers([](int) { return false; }); });
  // After the even preset 21 numbers are pressed; inverting leaves the 22 odd ones.
  On(kInvertButton, Notification::kClicked, [this] {
    for (int n = 1; n <= 43; ++n) {
      CheckControl& b = Check(NumberButtonId(n));
      b.SetCheck(b.check() ? 0 : 1);
    }
  });
}

// pressed is a plain function pointer, so the lambdas passed in cannot capture anything.
void DeletionPageDialog::SetNumbers(bool (*pressed)(int number)) {
  for (int n = 1; n <= 43; ++n) Check(NumberButtonId(n)).SetCheck(pressed(n) ? 1 : 0);
}

bool DeletionPageDialog::OnInitDialog() {
  for (int n = 1; n <= 43; ++n) {
    Check(NumberButtonId(n)).SetCheck(settings_.numbers[n] ? 1 : 0);
    Check(RankButtonId(n)).SetCheck(settings_.ranks[n] ? 1 : 0);
  }
  CheckIndex(*this, kNumberPresetRadios, settings_.number_preset);
  CheckIndex(*this, kRankPresetRadios, settings_.rank_preset);
  CheckIndex(*this, kConditionRadios, settings_.condition);
  for (int n = 1; n <= 43; ++n) {
    Check(RankButtonId(n)).Show(false);
    Check(DerivedButtonId(n)).Show(false);
  }
  for (int id : kAlwaysHidden) {
    // An identifier without a control is skipped.
    if (Control* c = Find(id)) c->Show(false);
  }
  Check(kApplyRadio).SetText("適応");
  return true;
}

int DeletionPageDialog::ConditionIndex() const {
  return CheckedIndex(*this, kConditionRadios);
}

void DeletionPageDialog::SetCondition(int index) {
  CheckIndex(*this, kConditionRadios, index);
}

void DeletionPageDialog::RefreshDerivedFlags() {
  const ListBoxControl& appearance = List(ids::kAppearanceList);
  // With fewer than 43 rows not every rank can be looked up, so the derived flags stay as they
  // were; clearing them starts only after this test.
  if (appearance.count() < 43) return;
  for (int n = 1; n <= 43; ++n) Check(DerivedButtonId(n)).SetCheck(0);
  for (int r = 1; r <= 43; ++r) {
    if (!Check(RankButtonId(r)).check()) continue;
    // Rank r stands in row r - 1, and the number follows the first ')': a row "( 3)17" sets the
    // button of 17.
    const std::string& row = appearance.item(r - 1);
    const std::size_t close = row.find(')');
    if (close == std::string::npos) continue;
    const int n = LeadingInt(std::string_view(row).substr(close + 1));
    if (n >= 1 && n <= 43) Check(DerivedButtonId(n)).SetCheck(1);
  }
}

// With 5 and 9 pressed and 9 and 20 derived, condition 0 gives 9 alone and condition 1 gives 5, 9
// and 20, in ascending order. Condition 2 or no radio gives an empty set. The derived part is as
// fresh as the last RefreshDerivedFlags.
DeletedNumberSet DeletionPageDialog::DeletedNumbers() const {
  DeletedNumberSet set;
  const int condition = ConditionIndex();
  if (condition != 0 && condition != 1) return set;
  for (int n = 1; n <= 43; ++n) {
    const bool a = Check(NumberButtonId(n)).check() != 0;
    const bool c = Check(DerivedButtonId(n)).check() != 0;
    if (condition == 0 ? (a && c) : (a || c)) {
      set.numbers.push_back(n);
      set.deleted[n] = true;
    }
  }
  return set;
}

// The derived flags are left out, since they follow from the ranks and the appearance list. A
// radio group with nothing on is stored as -1.
void DeletionPageDialog::CopyControlsToMembers() {
  for (int n = 1; n <= 43; ++n) {
    settings_.numbers[n] = Check(NumberButtonId(n)).check() ? 1 : 0;
    settings_.ranks[n] = Check(RankButtonId(n)).check() ? 1 : 0;
  }
  settings_.number_preset = CheckedIndex(*this, kNumberPresetRadios);
  settings_.rank_preset = CheckedIndex(*this, kRankPresetRadios);
  settings_.condition = CheckedIndex(*this, kConditionRadios);
}

void DeletionPageDialog::LoadSettings(const std::string& ini_path) {
  settings_ = LoadDeletionSettings(ini_path);
}

void DeletionPageDialog::SaveSettings(const std::string& ini_path) const {
  SaveDeletionSettings(ini_path, settings_);
}

}  // namespace tallyroll
