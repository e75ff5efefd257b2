// 最良選択分析: local search from the selected positions, exchanging one selected position for
// one unselected position at a time while that wins more units.
#include <algorithm>
#include <vector>

#include "analyses/analyses.h"
#include "files/file_names.h"
#include "platform/dialog.h"
#include "platform/fileio.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "res/templates.h"
#include "views/control_ids.h"
#include "views/main_views.h"

namespace tallyroll {
namespace {

struct Exchange {
  int given_up = 0;  // index into the selected positions
  int taken = 0;     // index into the unselected positions
  int total = 0;     // total units of the resulting selection
  int draws = 0;     // its summed grade draws
};

}  // namespace

int Analyses::RunBestSelectionAnalysis(std::string* report_path) {
  RunGuard guard(*this);
  ShowLastStep();
  failed_ = false;
  const ListBoxControl& list = main_.List(ids::kPositionList);
  std::vector<int> sel, unsel;  // 0-based rows of the 選択 list
  std::string first_label;
  for (int row = 0; row < kPositionCount; ++row) {
    if (row < list.count() && list.IsSelected(row)) {
      sel.push_back(row);
      first_label += Format("%d,", row + 1);
    } else {
      unsel.push_back(row);
    }
  }
  const int k = static_cast<int>(sel.size());
  const int m = static_cast<int>(unsel.size());
  if (k == 0) {
    prompter().ShowMessage(LoadResourceString(122));
    return 0;
  }
  main_.List(ids::kResultList).ResetContent();
  const std::optional<std::string> path = ReportPath(kReportBestSelection, 0, ReportHeader(k));
  if (report_path) *report_path = path.value_or(std::string());
  if (!path) return 0;
  if (FileExists(*path)) return 1;

  evaluated_.emplace();
  if (!OpenReport(*path, ReportHeader(k))) {
    evaluated_.reset();
    return 0;
  }
  PreRunReset();
  std::vector<Exchange> candidates;
  candidates.reserve(static_cast<std::size_t>(k) * static_cast<std::size_t>(m));

  const int base = views_.BaseValue();
  const int range = views_.RangeValue();
  first_label += Format("%d,%d", range, base);
  // A stop left over from an earlier run must not cut the first evaluation short.
  flags_.StopRequested = 0;
  for (int row : sel) SelectRow(row, true);
  int best = 0;
  int draws = 0;
  BuildWinningStats(&first_label, &best, &draws);
  int previous_best = best;
  bool first_pass = true;
  flags_.StopRequested = 0;
  std::size_t next = 0;
  std::vector<int> saved_sel = sel, saved_unsel = unsel;
  bool searched = true;

  while (true) {
    PumpOneMessage();
    bool improved = false;
    for (int r = 0; r < k && !flags_.StopRequested; ++r) {
      std::vector<int> rest;
      for (int q = 0; q < k && !flags_.StopRequested; ++q) {
        if (q == r) {
          SelectRow(sel[r], false);
        } else {
          SelectRow(sel[q], true);
          rest.push_back(sel[q] + 1);
        }
      }
      PumpOneMessage();
      for (int u = 0; u < m && !flags_.StopRequested; ++u) {
        PumpOneMessage();
        std::vector<int> attempt = rest;
        attempt.push_back(unsel[u] + 1);
        std::sort(attempt.begin(), attempt.end());
        SelectRow(unsel[u], true);
        std::string label;
        for (int p : attempt) label += Format("%d,", p);
        label += Format("%d_%d", range, base);
        int total = 0;
        int grade_draws = 0;
        if (BuildWinningStats(&label, &total, &grade_draws) && total >= best &&
            (total > previous_best || first_pass)) {
          if (total > best) {
            candidates.clear();
            next = 0;
          }
          candidates.push_back({r, u, total, grade_draws});
          improved = true;
          best = total;
        }
        SelectRow(unsel[u], false);
      }
      DeselectAllPositions();
    }

    if (improved) {
      // Most grade draws first; ties keep the order in which they were found.
      std::stable_sort(candidates.begin(), candidates.end(),
                       [](const Exchange& a, const Exchange& b) { return a.draws > b.draws; });
      next = 0;
    } else if (next >= candidates.size()) {
      break;
    }
    // Apply candidate `next`, always from the base its table was filled on.
    if (next == 0) {
      saved_sel = sel;
      saved_unsel = unsel;
    } else {
      sel = saved_sel;
      unsel = saved_unsel;
    }
    const Exchange& c = candidates[next];
    std::swap(sel[c.given_up], unsel[c.taken]);
    best = previous_best = c.total;
    std::sort(sel.begin(), sel.end());
    std::sort(unsel.begin(), unsel.end());
    ++next;
    first_pass = false;
    if (flags_.StopRequested) {
      searched = false;
      break;
    }
  }
  if (searched) {
    for (int row : sel) SelectRow(row, true);
  }
  CloseReport();
  DestroyEvaluatedSelections();
  const int result = flags_.StopRequested || failed_ ? 0 : 1;
  SyncViews();
  return result;
}

}  // namespace tallyroll
