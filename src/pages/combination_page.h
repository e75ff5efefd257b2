// The 組合せ予想 page: a pattern of positions of its own for each of the seven sequences, kept
// in the settings file.
#pragma once

#include <array>
#include <string>

#include "platform/dialog.h"
#include "views/page_interfaces.h"

namespace tallyroll {

class MainViews;

class CombinationPageDialog : public Dialog, public CombinationPage {
 public:
  CombinationPageDialog(Prompter& prompter, MainViews& views);

  Dialog& page() override { return *this; }
  void Prepare(int scoring_flag, SequenceWinCount* win_count) override;
  Evaluation Evaluate() const override { return result_; }
  void HandlePatternSelChange(int k) override;
  void MarkMinimum() override;
  void MarkMaximum() override;
  int LargestPatternSize() const override;

  // Settings sections "pattern0".."pattern6" into the stored flags, and the flags into them.
  void LoadSettings(const std::string& ini_path);
  void SaveSettings(const std::string& ini_path) const;
  // Copies the selection of the seven lists into the stored flags (before the settings save).
  void CopyControlsToMembers();
  // stored[k][r]: row r of pattern k is selected.
  const std::array<std::array<int, 43>, 7>& stored() const { return stored_; }

  // Commands of the page's buttons.
  void ClearPatterns();      // 解除
  void CopyFromSequences();  // 数列からCopy
  void CopyToSequences();    // 数列へCopy

 protected:
  bool OnInitDialog() override;

 private:
  void FillPatternRows();
  void SetCountCaptions(const char* format);
  void MarkBy(bool smallest);

  MainViews& views_;
  Evaluation result_;
  std::array<std::array<int, 43>, 7> stored_{};
};

}  // namespace tallyroll
