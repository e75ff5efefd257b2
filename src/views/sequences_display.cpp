// The seven sequence lists of the current window with the target draw marked in them, the
// per-row summaries, the selection refresh that lets a page score the selection, the two row
// filters and the 切替 toggle.
#include <algorithm>

#include "platform/pump.h"
#include "platform/text.h"
#include "store/draw_table.h"
#include "views/combination_listings.h"
#include "views/control_ids.h"
#include "views/line_parsing.h"
#include "views/main_views.h"

namespace tallyroll {
namespace {

// Both layouts have the same three fields split by |, so the repeat pass can parse either; the
// wide one pads the number to six columns instead of two.
constexpr const char* kLine = " %2d|%1s|%2d";
constexpr const char* kWideLine = " %2d|%1s|%6d";

}  // namespace

void MainViews::RefreshSequences() {
  if (!sequence_ || !deletion_) return;  // pages not attached yet
  ReadParams();
  // The follow-up must be computed before ShowSequences, which displays what the session keeps.
  session_->ComputeFollowUp();
  ShowSequences();
}

// Rebuilds the seven lists, the two summaries and the target caption. Row selection carries the
// hits from the first pass to the last, and on to the page that scores them.
void MainViews::ShowSequences() {
  if (!sequence_ || !deletion_) return;
  Scope scope(*this);
  const AnalysisWindow& window = session_->window();
  const FollowUpSequences& follow = session_->follow_up();
  const int n = draw_count();
  // Only hit lines show their number when the target draw exists and the option is on.
  const bool widen = main_.Check(ids::kWinningOnlyCheck).check() != 0 && window.end < n;

  // The order matters: numbers struck out by rank are derived from the appearance list, so it is
  // filled before the flags are refreshed, and the deleted set is read last.
  FillAppearanceList(deletion_->page().List(ids::kAppearanceList),
                     session_->counters().WindowCounters, true);
  deletion_->RefreshDerivedFlags();
  const DeletedNumberSet deleted = deletion_->DeletedNumbers();
  deleted_count_ = deleted.count();
  const int rows = 43 - deleted_count_;

  // Pass 1: the lines of every sequence, main-number hits selected, the bonus marked.
  const ValueRow& target = follow.target_numbers();
  const int bonus = target[7];
  for (int k = 1; k <= 7; ++k) {
    std::vector<std::string> lines;
    std::vector<int> hits;
    lines.reserve(43);
    int r = 0;
    for (int rank = 1; rank <= 43; ++rank) {
      const int number = follow.NumberAtRank(k, rank);
      if (number >= 1 && number <= 43 && deleted.deleted[number]) continue;
      // Rows are renumbered without gaps: if only the number at rank 2 is deleted, rank 3 is shown
      // as 2 and sits in row 1.
      ++r;
      // Entries 1 to 6 of the target row are the main numbers and entry 7 the bonus, so the search
      // stops before it.
      if (std::find(target.begin() + 1, target.begin() + 7, number) != target.begin() + 7) {
        lines.push_back(Format(kLine, r, "-", number));
        hits.push_back(r - 1);
      } else if (number == bonus && bonus != 0) {
        lines.push_back(Format(kLine, r, "-", number) + "*");
      } else {
        lines.push_back(Format(widen ? kWideLine : kLine, r, "-", number));
      }
    }
    ListBoxControl& list = SequenceList(k);
    list.SetItems(std::move(lines));
    for (int i : hits) list.SetSel(i, true);
  }
  for (int k = 1; k <= 7; ++k) {
    sequence_->page().Check(ids::kSequenceChecks[k - 1]).SetText(Format("数列%d", k));
  }

  // Pass 2: a number already shown in its row by an earlier sequence is marked as repeated.
  std::array<std::array<bool, 43>, 8> repeated{};
  std::array<int, 43> distinct{};
  for (int p = 0; p < rows; ++p) {
    // Each repeat takes one off the seven: a row of 5, 12, 5, 8, 12, 30, 41 has two repeats and
    // counts as 5 distinct.
    distinct[p] = 7;
    std::array<bool, 44> seen{};
    for (int k = 1; k <= 7; ++k) {
      PumpOneMessage();
      ListBoxControl& list = SequenceList(k);
      if (p >= list.count()) continue;
      const std::string line = list.item(p);
      const bool selected = list.IsSelected(p);
      const bool star = HasBonusMark(line);
      const auto pieces = SplitTokens(line, "|");
      const int rank = pieces.empty() ? 0 : LeadingInt(pieces[0]);
      const int number = pieces.size() >= 3 ? LeadingInt(pieces[2]) : 0;
      const bool known = number >= 0 && number <= 43;
      if (known && seen[number]) {
        repeated[k][p] = true;
        std::string text = Format(widen && !selected ? kWideLine : kLine, rank, "", number);
        if (star) text += "*";
        // The line is replaced by deleting and inserting it, so its selection was read beforehand
        // and is set again here.
        list.DeleteString(p);
        list.InsertString(p, std::move(text));
        if (selected) list.SetSel(p, true);
        --distinct[p];
      }
      if (known) seen[number] = true;
    }
  }

  // Pass 3: one summary line per row, and the hit summary of the main dialog.
  std::array<int, 8> by_hits{};
  std::array<int, 8> by_distinct{};
  std::vector<std::string> summary;
  std::vector<int> strong;
  for (int p = 0; p < rows; ++p) {
    int hits = 0;
    for (int k = 1; k <= 7; ++k) {
      const ListBoxControl& list = SequenceList(k);
      // A hit number standing twice in a row counts once, because its repeats are skipped.
      if (p < list.count() && list.IsSelected(p) && !repeated[k][p]) ++hits;
    }
    summary.push_back(hits > 0 ? Format("%d-%d", distinct[p], hits) : Format("%d-  ", distinct[p]));
    if (hits >= 3) strong.push_back(p);
    ++by_hits[hits];
    ++by_distinct[distinct[p]];
  }
  ListBoxControl& row_summary = sequence_->page().List(ids::kRowSummaryList);
  row_summary.SetItems(std::move(summary));
  for (int p : strong) row_summary.SetSel(p, true);
  std::vector<std::string> hit_summary;
  for (int i = 0; i <= 6; ++i) {
    // Each line joins two separate tallies: for i = 2, the rows with 2 hits and the rows with 5
    // distinct numbers.
    hit_summary.push_back(
        Format("%d個当たり %2d口|有効%d個.%2d列", i, by_hits[i], 7 - i, by_distinct[7 - i]));
  }
  main_.List(ids::kHitSummaryList).SetItems(std::move(hit_summary));
  main_.Button(ids::kTargetDrawButton).SetText(Format("%d", window.target));
}

// Lets a page score the current selection, applies the checked row filters and returns the amount.
// During a calculation with the combination page visible that page alone scores; otherwise the
// result is the sequence page's. Without a sequence page it is 0.
double MainViews::SelectionRefresh(int flag, Evaluation* out, SequenceWinCount* win) {
  if (!sequence_) return 0.0;
  Scope scope(*this);
  Evaluation result;
  if (flags_.calculating && CombinationPageVisible()) {
    combination_->Prepare(flag, win);
    result = combination_->Evaluate();
  } else {
    sequence_->Prepare(flag, win);
    result = sequence_->Evaluate();
    if (!flags_.calculating && combination_) {
      // Outside a calculation the combination page is brought up to date too, but its counts go to
      // a local array so that win keeps the sequence page's.
      SequenceWinCount discarded{};
      combination_->Prepare(flag, &discarded);
      combination_->Evaluate();
    }
  }
  // The filters run after scoring, so the returned amount belongs to the selection before they
  // thin it out.
  if (main_.Check(ids::kSameRowCheck).check()) SameRowFilter(deleted_count_);
  if (main_.Check(ids::kConsecutiveRowCheck).check()) ConsecutiveRowFilter(deleted_count_);
  // out is filled only when the draw after the window exists and flag is not 0; otherwise the
  // caller's value is untouched, though the amount is still returned.
  if (static_cast<long long>(session_->window().end) + 1 <= draw_count() && flag != 0 && out) {
    *out = result;
  }
  return result.amount;
}

// Clears rows selected in fewer than two sequences, then drops repeats of a number within a row.
// The count comes first, so a row whose two selections are both 5 passes and ends with one.
void MainViews::SameRowFilter(int deleted) {
  if (!sequence_) return;
  const int rows = 43 - deleted;
  for (int i = 0; i < rows; ++i) {
    int selected = 0;
    for (int k = 1; k <= 7; ++k) selected += SequenceList(k).IsSelected(i) ? 1 : 0;
    if (selected <= 1) {
      for (int k = 1; k <= 7; ++k) {
        ListBoxControl& list = SequenceList(k);
        if (i < list.count()) list.SetSel(i, false);
      }
    }
    std::array<bool, 44> seen{};
    for (int k = 1; k <= 7; ++k) {
      ListBoxControl& list = SequenceList(k);
      if (i >= list.count() || list.item(i).empty()) break;
      const int number = SequenceLineNumber(list.item(i));
      if (number < 0 || number > 43) continue;
      if (seen[number] && list.IsSelected(i)) list.SetSel(i, false);
      // Marked even when unselected, so a later selected copy of the same number is dropped too.
      seen[number] = true;
    }
  }
}

// Unselects a row when neither neighbour is selected or carries the bonus mark. The rows form a
// ring: with 3 deleted numbers last is 39, and rows 0 and 39 are neighbours.
void MainViews::ConsecutiveRowFilter(int deleted) {
  if (!sequence_) return;
  const int last = 42 - deleted;
  if (last < 0) return;
  for (int k = 1; k <= 7; ++k) {
    ListBoxControl& list = SequenceList(k);
    auto marked = [&list](int row) {
      return row < list.count() && (list.IsSelected(row) || HasBonusMark(list.item(row)));
    };
    for (int i = 0; i <= last && i < list.count(); ++i) {
      const int previous = i == 0 ? last : i - 1;
      const int next = i == last ? 0 : i + 1;
      // Clearing in place does not disturb later tests: a row is cleared only when both neighbours
      // are unselected, so neither of them relied on it.
      if (!marked(previous) && !marked(next)) list.SetSel(i, false);
    }
  }
}

// Cycles the sequence lists. Selected rows are saved and cleared; with nothing selected, the
// chosen positions are selected in all seven lists; and when exactly those are selected, the saved
// selections come back.
void MainViews::Toggle() {
  if (!sequence_) return;
  const ListBoxControl& positions = main_.List(ids::kPositionList);
  std::array<bool, 43> chosen{};
  int n = 0;
  for (int i = 0; i < 43 && i < positions.count(); ++i) {
    chosen[i] = positions.IsSelected(i);
    n += chosen[i] ? 1 : 0;
  }
  int total = 0;
  int both = 0;
  for (int k = 1; k <= 7; ++k) {
    const ListBoxControl& list = SequenceList(k);
    for (int i = 0; i < list.count(); ++i) {
      if (!list.IsSelected(i)) continue;
      ++total;
      if (i < 43 && chosen[i]) ++both;
    }
  }
  if (total != 0) {
    // total == both rules out rows outside the chosen positions, and 7 * n rules out missing ones:
    // 3 positions need 21 selected rows.
    if (total == both && both == 7 * n) {
      for (int k = 1; k <= 7; ++k) {
        ListBoxControl& list = SequenceList(k);
        for (int i = 0; i < 43 && i < list.count(); ++i) {
          list.SetSel(i, saved_selections_[k - 1][i] != 0);
        }
      }
    } else {
      for (int k = 1; k <= 7; ++k) {
        ListBoxControl& list = SequenceList(k);
        for (int i = 0; i < 43; ++i) {
          saved_selections_[k - 1][i] = i < list.count() && list.IsSelected(i) ? 1 : 0;
        }
        list.SetSel(-1, false);
      }
      main_.List(ids::kPickedList).ResetContent();
      sequence_->page().List(ids::kRowSummaryList).SetSel(-1, false);
    }
  } else if (n == 0) {
    // With nothing selected and no position chosen, the hits are rebuilt from the target draw.
    // Jump already ends in a SelectionRefresh, hence the return.
    Jump(false);
    return;
  } else {
    for (int k = 1; k <= 7; ++k) {
      ListBoxControl& list = SequenceList(k);
      for (int i = 0; i < 43 && i < list.count(); ++i) {
        if (chosen[i]) list.SetSel(i, true);
      }
    }
  }
  SelectionRefresh(0);
}

}  // namespace tallyroll
