// The 削除数字 page: numbers struck out of the sequences, kept in the settings section
// "delete". A second and a third set of flags (by appearance rank, and the numbers those ranks
// name) and the AND condition exist only as hidden controls.
#pragma once

#include <array>
#include <string>

#include "platform/dialog.h"
#include "views/page_interfaces.h"

namespace tallyroll {

class CDeletionPageDlg : public Dialog, public DeletionPage {
 public:
  explicit CDeletionPageDlg(Prompter& prompter);

  Dialog& page() override { return *this; }
  void RefreshDerivedFlags() override;
  DeletedNumberSet DeletedNumbers() const override;

  // Condition radios: 0 AND, 1 適応, 2 なし; -1 when none is on.
  int ConditionIndex() const;
  void SetCondition(int index);

  // Section "delete": 0 loads into the members, 1 saves them.
  void ExchangeSettings(const std::string& ini_path, int direction);
  // Copies the buttons into the members (when the main dialog ends with OK).
  void CopyControlsToMembers();

  // Control identifiers of the three flag sets, numbers or ranks 1..43.
  static int NumberButtonId(int number);
  static int RankButtonId(int rank);
  static int DerivedButtonId(int number);

  // Members as loaded or last copied from the controls.
  int number_flag(int n) const { return number_flags_[n]; }
  int rank_flag(int r) const { return rank_flags_[r]; }
  int yuukou() const { return yuukou_; }
  int yuukou_index() const { return yuukou_index_; }
  int if_condition() const { return if_condition_; }

 protected:
  bool OnInitDialog() override;

 private:
  void SetNumbers(bool (*pressed)(int number));

  std::array<int, 44> number_flags_{};
  std::array<int, 44> rank_flags_{};
  int yuukou_ = 2;
  int yuukou_index_ = 2;
  int if_condition_ = 1;
};

}  // namespace tallyroll
