// The 削除数字 page: numbers struck out of the sequences, kept in the settings section
// "delete". A second and a third set of flags (by appearance rank, and the numbers those ranks
// name) and the AND condition exist only as hidden controls.
#pragma once

#include <string>

#include "platform/dialog.h"
#include "res/dlg_130_deletion_page.h"
#include "settings/deletion_settings.h"
#include "views/page_interfaces.h"

namespace tallyroll {

class DeletionPageDialog : public Dialog, public DeletionPage {
 public:
  explicit DeletionPageDialog(Prompter& prompter);

  Dialog& page() override { return *this; }
  void RefreshDerivedFlags() override;
  DeletedNumberSet DeletedNumbers() const override;

  // Condition radios: 0 AND, 1 適応, 2 なし; -1 when none is on.
  int ConditionIndex() const;
  void SetCondition(int index);

  // Section "delete" of the settings file into the members, and the members into it.
  void LoadSettings(const std::string& ini_path);
  void SaveSettings(const std::string& ini_path) const;
  // Copies the buttons into the members (when the main dialog ends with OK).
  void CopyControlsToMembers();

  // The condition radios.
  static constexpr int kAndRadio = deletion_ids::kAndRadio;
  static constexpr int kApplyRadio = deletion_ids::kApplyRadio;  // 適応
  static constexpr int kNoneRadio = deletion_ids::kNoneRadio;    // なし

  // Control identifiers of the three flag sets, numbers or ranks 1..43.
  static int NumberButtonId(int number);
  static int RankButtonId(int rank);
  static int DerivedButtonId(int number);

  // The members as loaded or last copied from the controls.
  const DeletionSettings& settings() const { return settings_; }

 protected:
  bool OnInitDialog() override;

 private:
  void SetNumbers(bool (*pressed)(int number));

  DeletionSettings settings_;
};

}  // namespace tallyroll
