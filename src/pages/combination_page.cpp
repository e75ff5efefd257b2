/*
 * Scores seven patterns of row positions against the seven lists of the sequence page. Prepare
 * maps selected pattern rows to the numbers in the same sequence rows, grades each sequence, and
 * leaves the outcome in result_ for Evaluate. Selection changes, clearing and copying from the
 * sequences run it again. The live selection is in the list boxes; stored_ is its copy for the
 * settings file, filled by LoadSettings before OnInitDialog shows it and by CopyControlsToMembers
 * before SaveSettings writes it.
 */
#include "pages/combination_page.h"

#include <algorithm>

#include "platform/profile.h"
#include "platform/text.h"
#include "res/templates.h"
#include "scoring/step_score.h"
#include "views/control_ids.h"
#include "views/draw_details.h"
#include "views/line_parsing.h"
#include "views/main_views.h"

namespace tallyroll {

CombinationPageDialog::CombinationPageDialog(Prompter& prompter, MainViews& views)
    : Dialog(CombinationPageTemplate(), prompter), views_(views) {
  for (int k = 0; k < 7; ++k) {
    On(ids::kSequenceLists[k], Notification::kSelChange, [this, k] {
      if (views_.idle()) HandlePatternSelChange(k);
    });
  }
  On(ids::kPatternClearButton, Notification::kClicked, [this] {
    if (views_.idle()) ClearPatterns();
  });
  On(ids::kCopyFromSequencesButton, Notification::kClicked, [this] {
    if (views_.idle()) CopyFromSequences();
  });
  On(ids::kCopyToSequencesButton, Notification::kClicked, [this] {
    if (views_.idle()) CopyToSequences();
  });
}

void CombinationPageDialog::FillPatternRows() {
  for (int id : ids::kSequenceLists) {
    std::vector<std::string> rows;
    for (int p = 1; p <= 43; ++p) rows.push_back(Format(" %2d|-|", p));
    List(id).SetItems(std::move(rows));
  }
}

void CombinationPageDialog::SetCountCaptions(const char* format) {
  for (int k = 0; k < 7; ++k) {
    Check(ids::kSequenceChecks[k]).SetText(Format(format, List(ids::kSequenceLists[k]).SelCount()));
  }
}

bool CombinationPageDialog::OnInitDialog() {
  // The rows must exist before they can be selected, and the captions count the selection, so they
  // come last.
  FillPatternRows();
  for (int k = 0; k < 7; ++k) {
    ListBoxControl& list = List(ids::kSequenceLists[k]);
    for (int r = 0; r < 43; ++r) {
      if (stored_[k][r] != 0) list.SetSel(r, true);
    }
  }
  SetCountCaptions("%d個選");
  return true;
}

// win_count may be null; otherwise its entries 1 to 7 are only incremented, so the caller's totals
// add up over several calls.
void CombinationPageDialog::Prepare(int scoring_flag, SequenceWinCount* win_count) {
  Dialog& main = views_.main();
  Dialog& sequences = views_.sequence_page().page();
  std::array<bool, 44> picked{};
  for (int k = 0; k < 7; ++k) {
    const ListBoxControl& pattern = List(ids::kSequenceLists[k]);
    const ListBoxControl& sequence = sequences.List(ids::kSequenceLists[k]);
    for (int row : pattern.SelectedItems()) {
      // A position past the end of a shorter sequence picks nothing.
      if (row >= sequence.count()) continue;
      const int n = SequenceLineNumber(sequence.item(row));
      if (n >= 1 && n <= 43) picked[n] = true;
    }
  }
  std::vector<std::string> lines;
  for (int n = 1; n <= 43; ++n) {
    // Numbers 5 and 12 give "( 1) 5" and "( 2)12"; a number picked by several patterns is listed
    // once.
    if (picked[n]) lines.push_back(Format("(%2d)%2d", static_cast<int>(lines.size()) + 1, n));
  }
  const int picked_count = static_cast<int>(lines.size());
  main.List(ids::kCombinationPickedList).SetItems(std::move(lines));
  main.Static(ids::kCombinationPickedCaption).SetText(Format("%d個選択", picked_count));

  Evaluation e;
  for (int k = 0; k < 7; ++k) {
    CheckControl& button = Check(ids::kSequenceChecks[k]);
    button.SetCheck(0);
    const ListBoxControl& pattern = List(ids::kSequenceLists[k]);
    const ListBoxControl& sequence = sequences.List(ids::kSequenceLists[k]);
    int hits = 0;
    int bonus_row = -1;
    for (int i = 0; i < sequence.count(); ++i) {
      // Sequence rows 2, 7, 11 and 30 selected and pattern rows 2, 7 and 30 chosen make 3 hits,
      // just enough to switch the button on and count a win.
      if (sequence.IsSelected(i) && pattern.IsSelected(i)) ++hits;
      if (bonus_row < 0 && HasBonusMark(sequence.item(i))) bonus_row = i;
    }
    GradeSequence(hits, pattern.IsSelected(bonus_row), e);
    if (scoring_flag == 1 && hits >= 3) {
      if (win_count) ++(*win_count)[k + 1];
      button.SetCheck(1);
    }
  }
  e.amount = ShowDrawDetails(main.List(ids::kCombinationPrizeList), views_.table(),
                             views_.session().window().target, scoring_flag, e);
  // Stored only once the amount is filled in, so Evaluate returns the previous result until then.
  result_ = e;
}

void CombinationPageDialog::HandlePatternSelChange(int k) {
  if (k < 0 || k >= 7) return;
  Check(ids::kSequenceChecks[k])
      .SetText(Format("%d個選択", List(ids::kSequenceLists[k]).SelCount()));
  Prepare(1, nullptr);
}

void CombinationPageDialog::ClearPatterns() {
  for (int id : ids::kSequenceLists) List(id).SetSel(-1, false);
  FillPatternRows();
  SetCountCaptions("%d個選");
  Prepare(1, nullptr);
  Static(ids::kPatternDrawStatic).SetText("");
}

void CombinationPageDialog::CopyFromSequences() {
  // Clearing also blanks the draw label, so the label has to be set after it, at the end.
  ClearPatterns();
  Dialog& sequences = views_.sequence_page().page();
  for (int k = 0; k < 7; ++k) {
    ListBoxControl& pattern = List(ids::kSequenceLists[k]);
    const ListBoxControl& sequence = sequences.List(ids::kSequenceLists[k]);
    for (int i = 0; i < sequence.count() && i < pattern.count(); ++i) {
      pattern.SetSel(i, sequence.IsSelected(i));
    }
  }
  SetCountCaptions("%d個選");
  Prepare(1, nullptr);
  Static(ids::kPatternDrawStatic).SetText(Format("No.%d", views_.session().window().target));
}

void CombinationPageDialog::CopyToSequences() {
  Dialog& sequences = views_.sequence_page().page();
  for (int k = 0; k < 7; ++k) {
    const ListBoxControl& pattern = List(ids::kSequenceLists[k]);
    ListBoxControl& sequence = sequences.List(ids::kSequenceLists[k]);
    // Rows the pattern leaves out are unselected too, so the old selection of the sequences is
    // replaced, not extended.
    for (int i = 0; i < sequence.count(); ++i) sequence.SetSel(i, pattern.IsSelected(i));
  }
  views_.SelectionRefresh(0);
}

// Counts of 6, 4, 4, 7, 5, 6 and 9 with smallest set give 4 and mark the second and third pattern;
// ties are all marked. The starting values 100 and -100 lie outside the possible 0 to 43, so the
// first count replaces them.
void CombinationPageDialog::MarkBy(bool smallest) {
  std::array<int, 7> counts{};
  int best = smallest ? 100 : -100;
  for (int k = 0; k < 7; ++k) {
    counts[k] = List(ids::kSequenceLists[k]).SelCount();
    best = smallest ? std::min(best, counts[k]) : std::max(best, counts[k]);
  }
  for (int k = 0; k < 7; ++k) Check(ids::kPatternMarks[k]).SetCheck(counts[k] == best ? 1 : 0);
}

void CombinationPageDialog::MarkMinimum() {
  MarkBy(true);
}
void CombinationPageDialog::MarkMaximum() {
  MarkBy(false);
}

int CombinationPageDialog::LargestPatternSize() const {
  int largest = 0;
  for (int id : ids::kSequenceLists) largest = std::max(largest, List(id).SelCount());
  return largest;
}

void CombinationPageDialog::CopyControlsToMembers() {
  for (int k = 0; k < 7; ++k) {
    const ListBoxControl& list = List(ids::kSequenceLists[k]);
    for (int r = 0; r < 43; ++r) stored_[k][r] = list.IsSelected(r) ? 1 : 0;
  }
}

void CombinationPageDialog::LoadSettings(const std::string& ini_path) {
  for (int k = 0; k < 7; ++k) {
    for (int r = 0; r < 43; ++r) {
      // A missing entry reads as 0, not selected. Names count from 0, so position 1 of the first
      // pattern is "row0" in "pattern0".
      stored_[k][r] = GetProfileInteger(ini_path, Format("pattern%d", k), Format("row%d", r), 0);
    }
  }
}

void CombinationPageDialog::SaveSettings(const std::string& ini_path) const {
  for (int k = 0; k < 7; ++k) {
    for (int r = 0; r < 43; ++r) {
      // All 301 flags are written, zeros included, so a row unselected since the last save does
      // not come back.
      WriteProfileText(ini_path, Format("pattern%d", k), Format("row%d", r),
                       Format("%d", stored_[k][r]));
    }
  }
}

}  // namespace tallyroll
