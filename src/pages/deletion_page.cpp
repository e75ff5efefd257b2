#include "pages/deletion_page.h"

#include "platform/text.h"
#include "res/templates.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

constexpr int kNumberPresetRadios[3] = {1111, 1112, 1113};
constexpr int kRankPresetRadios[5] = {1114, 1156, 1157, 1203, 1204};
constexpr int kConditionRadios[3] = {DeletionPageDialog::kAndRadio, DeletionPageDialog::kApplyRadio,
                                     DeletionPageDialog::kNoneRadio};
constexpr int kClearButton = 1016;
constexpr int kInvertButton = 1017;

// Controls hidden whenever the page opens.
constexpr int kAlwaysHidden[] = {DeletionPageDialog::kAndRadio,
                                 1114,
                                 1156,
                                 1157,
                                 1203,
                                 1204,
                                 ids::kAppearanceList,
                                 1054,
                                 1055,
                                 1056,
                                 1000,
                                 1015,
                                 1018};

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
  return n == 1 ? 1068 : n == 2 ? 1069 : n == 3 ? 1060 : 1071 + (n - 4);
}

int DeletionPageDialog::RankButtonId(int r) {
  return r == 1 ? 1070 : r == 2 ? 1115 : r == 3 ? 1061 : 1116 + (r - 4);
}

int DeletionPageDialog::DerivedButtonId(int n) {
  return n == 1 ? 1158 : n == 2 ? 1159 : n == 3 ? 1062 : 1160 + (n - 4);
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
  On(kInvertButton, Notification::kClicked, [this] {
    for (int n = 1; n <= 43; ++n) {
      CheckControl& b = Check(NumberButtonId(n));
      b.SetCheck(b.check() ? 0 : 1);
    }
  });
}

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
  if (appearance.count() < 43) return;
  for (int n = 1; n <= 43; ++n) Check(DerivedButtonId(n)).SetCheck(0);
  for (int r = 1; r <= 43; ++r) {
    if (!Check(RankButtonId(r)).check()) continue;
    const std::string& row = appearance.item(r - 1);
    const std::size_t close = row.find(')');
    if (close == std::string::npos) continue;
    const int n = LeadingInt(std::string_view(row).substr(close + 1));
    if (n >= 1 && n <= 43) Check(DerivedButtonId(n)).SetCheck(1);
  }
}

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
