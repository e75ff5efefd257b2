// The parameter edits of the main dialog: their values read into the session's parameters as a
// command starts, and the spin and kill-focus handlers that keep the edits within the window's
// rules.
#include <algorithm>
#include <climits>

#include "platform/text.h"
#include "res/dlg_130_deletion_page.h"
#include "scoring/position_signature.h"
#include "views/control_ids.h"
#include "views/main_views.h"

namespace tallyroll {
namespace {

// A check box or radio that may be missing from its template counts as off.
bool IsChecked(const Dialog& dialog, int id) {
  // The cast gives null for a missing control and also for one of another kind, so both read as
  // off.
  const auto* check = dynamic_cast<const CheckControl*>(dialog.Find(id));
  return check && check->check() != 0;
}

// Saturates to the int limits, since sums of typed values may exceed them.
int Clamp(long long v) {
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

int MainViews::TargetCountValue() const {
  return main_.Edit(ids::kCountEdit).IntValue();
}
int MainViews::BaseValue() const {
  return main_.Edit(ids::kBaseEdit).IntValue();
}
int MainViews::RangeValue() const {
  return main_.Edit(ids::kRangeEdit).IntValue();
}

// Returns a reference into the session, not a copy: a later call changes the values seen through
// it.
const AnalysisParams& MainViews::ReadParams() {
  AnalysisParams& params = session_->params();
  // Exactly what the edits hold: the spin and kill-focus handlers bring them into range, a
  // command reads them as they are.
  params.count = TargetCountValue();
  params.range = RangeValue();
  params.base = BaseValue();
  params.order = main_.Check(ids::kOrderCheck).check() != 0;
  params.positions = MaskOfPositions(GetPositionSelection());
  params.same_row_filter = main_.Check(ids::kSameRowCheck).check() != 0;
  params.consecutive_row_filter = main_.Check(ids::kConsecutiveRowCheck).check() != 0;
  params.exclude_origin = flags_.ExcludeOriginHit != 0;
  // Until the pages are attached, the deletion rule in the session keeps its previous values.
  if (deletion_) {
    const Dialog& page = deletion_->page();
    // Reset first, so that no checked radio means no condition. The three radios have consecutive
    // ids and the offset is the stored value: the second one gives 1, and the first checked one
    // wins.
    params.deletion.condition = DeletionRule::kNoCondition;
    for (int i = 0; i < 3; ++i) {
      if (IsChecked(page, deletion_ids::kAndRadio + i)) {
        params.deletion.condition = i;
        break;
      }
    }
    // Both tables are indexed by the number itself, 1 to 43; entry 0 is not written.
    for (int n = 1; n <= 43; ++n) {
      params.deletion.numbers[n] = IsChecked(page, deletion_ids::NumberButtonId(n));
      params.deletion.ranks[n] = IsChecked(page, deletion_ids::RankButtonId(n));
    }
  }
  return params;
}

void MainViews::UpdateWindowFromStart() {
  // The qualification is needed: inside the class the plain name would find this member and not
  // the free function. ReadParams refreshes all parameters, not just the range.
  tallyroll::UpdateWindowFromStart(session_->window(), ReadParams().range);
}

int MainViews::FirstWindowStart() {
  const AnalysisParams& params = ReadParams();
  // The count is stored in the window as well as used for the start. With 100 draws, range 20 and
  // count 10 the start is 70.
  session_->window().target_count = params.count;
  return tallyroll::FirstWindowStart(draw_count(), params.range, params.count);
}

// Decides on a spin step before it takes effect, from the values in the edits. A step up in count
// or range needs n - w - c above 1, which leaves at least 1 after the step.
void MainViews::OnSpin(Event& e) {
  const long long n = draw_count();
  const long long c = TargetCountValue();
  const long long b = BaseValue();
  const long long w = RangeValue();
  const bool up = e.delta > 0;
  // Cancels the step; the write that follows each call then sets the spin's position explicitly.
  auto refuse = [&e] {
    e.delta = 0;
    e.refuse = true;
  };
  auto write = [this](int spin, long long value) { main_.Spin(spin).SetPos(Clamp(value)); };
  switch (e.id) {
    case ids::kCountSpin:
      if (up) {
        if (w <= b) {
          refuse();
          write(ids::kCountSpin, n - b - 1);
        } else if (n - w - c <= 1) {
          refuse();
          // The largest count that fits: with 100 draws and range 20, a step up from 79 is refused
          // and the position set to 79.
          write(ids::kCountSpin, n - w - 1);
        } else {
          // Accepted steps are cut to one, whatever delta the control proposed.
          e.delta = 1;
        }
      } else if (w < b) {
        e.delta = 0;
        write(ids::kCountSpin, n - b - 1);
      } else {
        e.delta = -1;
      }
      break;
    case ids::kBaseSpin:
      // Going up is allowed while the base is below the range, so with range 20 the base can step
      // from 19 to 20 but no further.
      if ((up && w <= b) || (!up && w < b)) {
        refuse();
        write(ids::kBaseSpin, b);
      } else {
        e.delta = up ? 1 : -1;
      }
      break;
    case ids::kRangeSpin:
      if (up) {
        if (n - w - c <= 1) {
          refuse();
          write(ids::kRangeSpin, n - c - 1);
        } else {
          e.delta = 1;
        }
      } else if (w < b) {
        e.delta = 0;
        write(ids::kRangeSpin, n - c - 1);
      } else {
        e.delta = -1;
      }
      break;
    default:
      break;
  }
}

void MainViews::CheckWidth() {
  EditControl& range = main_.Edit(ids::kRangeEdit);
  const long long n = draw_count();
  const long long c = TargetCountValue();
  long long w = RangeValue();
  // Range and count must leave one draw over. With 100 draws and count 10, a range of 95 becomes
  // 89; with count 100 the result would be -1, so the floor of 1 applies.
  if (n < w + c + 1) {
    w = n - c - 1;
    if (w <= 0) w = 1;
    range.SetText(Format("%d", Clamp(w)));
  }
  // A typed 0 can pass the test above when there are plenty of draws, so it is raised separately.
  if (w == 0) {
    w = 1;
    range.SetText("1");
  }
}

void MainViews::CheckEdits(void (MainViews::*check)()) {
  struct Watched {
    int id;
    const char* caption;
    std::string before;
  };
  std::vector<Watched> edits = {{ids::kCountEdit, "対象の抽選回数", {}},
                                {ids::kBaseEdit, "数列の基準値", {}},
                                {ids::kRangeEdit, "個数計算範囲", {}}};
  // All three texts are saved, because the check of one edit can rewrite another: the count check
  // may also shorten the range.
  for (Watched& e : edits) e.before = main_.Edit(e.id).text();
  (this->*check)();
  std::string changed;
  for (const Watched& e : edits) {
    const std::string& after = main_.Edit(e.id).text();
    if (after == e.before) continue;
    if (!changed.empty()) changed += "、";
    changed += Format("%s %s → %s", e.caption, e.before.c_str(), after.c_str());
  }
  // A rewrite the user did not type is said where it is seen; a check that kept everything
  // takes the last notice away.
  edit_notice_ = changed.empty() ? std::string()
                                 : Format("入力値を直しました: %s (抽選は %d 回分です)",
                                          changed.c_str(), draw_count());
}

void MainViews::OnCountKillFocus() {
  const int n = draw_count();
  // CheckWidth must run after this rewrite, as it reads the count back from the edit. With 100
  // draws, a typed 150 becomes 98, which leaves room for a range of 1 at most.
  if (TargetCountValue() > n) main_.Edit(ids::kCountEdit).SetText(Format("%d", n - 2));
  CheckWidth();
}

void MainViews::OnBaseKillFocus() {
  const long long b = BaseValue();
  const long long w = RangeValue();
  if (b > draw_count() || b > w - 1) {
    // A base of 30 with range 20 becomes 20; with range 1 it becomes 0.
    main_.Edit(ids::kBaseEdit).SetText(Format("%d", w == 1 ? 0 : Clamp(w)));
  }
}

void MainViews::OnRangeKillFocus() {
  CheckWidth();
}

}  // namespace tallyroll
