// BuildWinningStats on either scoring path, the views brought up to date after the fast path,
// and the 計算 button.
#include <algorithm>

#include "analyses/analyses.h"
#include "pages/deletion_page.h"
#include "platform/dialog.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "res/templates.h"
#include "scoring/best_selection_search.h"
#include "store/draw_table.h"
#include "views/control_ids.h"
#include "views/main_views.h"

namespace tallyroll {
namespace {

constexpr int kExhaustiveSearchCommand = 32800;  // 出力 → 全探索分析

bool Checked(const Dialog& dialog, int id) {
  const auto* check = dynamic_cast<const CheckControl*>(dialog.Find(id));
  return check && check->check() != 0;
}

}  // namespace

Analyses::Analyses(MainViews& views) : views_(views), main_(views.main()), flags_(views.flags()) {}

Analyses::~Analyses() = default;

Prompter& Analyses::prompter() const {
  return prompter_ ? *prompter_ : main_.prompter();
}

void Analyses::Bind() {
  main_.On(ids::kCalculateButton, Notification::kClicked, [this] { CalculateCommand(); });
  main_.On(ids::kStopButton, Notification::kClicked, [this] { flags_.StopRequested = 1; });
  for (int command : {32781, 32782, 32783, 32784}) {
    main_.OnCommand(command, [this, command] { AnalysisCommand(command); });
  }
  main_.OnCommand(kExhaustiveSearchCommand, [this] { ExhaustiveSearchCommand(); });
}

// ---------------------------------------------------------------------------------------------
// The 選択 list

PositionMask Analyses::SelectionMask() const {
  const ListBoxControl& list = main_.List(ids::kPositionList);
  PositionMask mask = 0;
  for (int i = 0; i < list.count() && i < kPositionCount; ++i) {
    if (list.IsSelected(i)) mask |= PositionBit(i + 1);
  }
  return mask;
}

void Analyses::SelectRow(int row, bool selected) {
  ListBoxControl& list = main_.List(ids::kPositionList);
  if (row >= 0 && row < list.count()) list.SetSel(row, selected);
}

void Analyses::DeselectAllPositions() {
  for (int row = 0; row < kPositionCount; ++row) SelectRow(row, false);
}

// ---------------------------------------------------------------------------------------------
// Scoring

AnalysisParams Analyses::ReadParams() const {
  AnalysisParams params;
  params.count = views_.TargetCountValue();
  params.range = views_.RangeValue();
  params.base = views_.BaseValue();
  params.order = Checked(main_, ids::kOrderCheck);
  params.positions = SelectionMask();
  params.same_row_filter = Checked(main_, ids::kSameRowCheck);
  params.consecutive_row_filter = Checked(main_, ids::kConsecutiveRowCheck);
  params.exclude_origin = flags_.ExcludeOriginHit != 0;
  const Dialog& page = views_.deletion_page().page();
  params.deletion.condition = DeletionRule::kNoCondition;
  for (int i = 0; i < 3; ++i) {
    if (Checked(page, DeletionPageDialog::kAndRadio + i)) {
      params.deletion.condition = i;
      break;
    }
  }
  for (int n = 1; n <= 43; ++n) {
    params.deletion.numbers[n] = Checked(page, DeletionPageDialog::NumberButtonId(n));
    params.deletion.ranks[n] = Checked(page, DeletionPageDialog::RankButtonId(n));
  }
  return params;
}

StepParams Analyses::CurrentStepParams() const {
  return ReadParams().Steps();
}

const StepTable& Analyses::StepsFor(const StepParams& params) {
  // The draw table never changes while the views live, so equal parameters give equal steps.
  if (!steps_ || !(steps_->params() == params) || steps_->draw_count() != views_.draw_count()) {
    steps_ = StepTable::Build(views_.table(), params);
  }
  return *steps_;
}

SequencePatterns Analyses::CurrentPatterns() const {
  if (!(flags_.calculating && views_.CombinationPageVisible())) {
    return SamePatternForAll(SelectionMask());
  }
  // 計算 on the 組合せ予想 page: every sequence with the pattern of its own list.
  SequencePatterns patterns{};
  const Dialog& page = views_.combination_page().page();
  for (int k = 1; k <= 7; ++k) {
    const ListBoxControl& list = page.List(ids::kSequenceLists[k - 1]);
    for (int row : list.SelectedItems()) patterns[k] |= PositionBit(row + 1);
  }
  return patterns;
}

StepScore Analyses::WithoutOriginWin(StepScore score, int target, int origin) const {
  if (score.units[1] > 0 && flags_.ExcludeOriginHit && target == origin) {
    RemoveOriginWin(score, views_.table().GradeOnePrize(origin));
  }
  return score;
}

void Analyses::ReplaySteps(int& start, int width, int origin) {
  AnalysisWindow& window = views_.session().window();
  const int n = views_.draw_count();
  while (true) {
    PumpOneMessage();
    if (static_cast<long long>(start) + width >= n) {
      --start;
      break;
    }
    window.start = start;
    views_.UpdateWindowFromStart();
    views_.RefreshSequences();
    StepScore score;
    score.amount = views_.SelectionRefresh(1, &score, &table_.sequence_wins());
    table_.AddStep(window.target, WithoutOriginWin(score, window.target, origin));
    ++start;
    if (flags_.StopRequested) break;
  }
}

void Analyses::FastSteps(int& start, int width, int origin) {
  const StepTable& steps = StepsFor(CurrentStepParams());
  // The window breathes every so many steps, which keeps 計算中止 usable.
  StopPoll stop([this] {
    PumpOneMessage();
    return flags_.StopRequested != 0;
  });
  const int wanted_origin = flags_.ExcludeOriginHit ? origin : 0;
  const StepRunEnd end = ScoreSteps(steps, CurrentPatterns(), wanted_origin, stop, table_);
  PendingSync sync;
  sync.selection = SelectionMask();
  sync.last_start = end.last_start;
  sync.any_step = end.any_step;
  sync.final_start = end.final_start;
  start = end.final_start;
  pending_ = sync;
}

void Analyses::SyncViews() {
  if (!pending_) return;
  const PendingSync sync = *pending_;
  pending_.reset();
  AnalysisWindow& window = views_.session().window();
  if (sync.any_step) {
    // One real step with the selection that was scored last; the 選択 list is put back after.
    ListBoxControl& list = main_.List(ids::kPositionList);
    const int caret = list.cur_sel();
    std::vector<char> now(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i) now[i] = list.IsSelected(i);
    for (int i = 0; i < list.count(); ++i) {
      list.SetSel(i, i < kPositionCount && (sync.selection & PositionBit(i + 1)) != 0);
    }
    window.start = sync.last_start;
    views_.UpdateWindowFromStart();
    views_.RefreshSequences();
    Evaluation e;
    SequenceWinCount scratch{};
    views_.SelectionRefresh(1, &e, &scratch);
    for (int i = 0; i < list.count(); ++i) list.SetSel(i, now[i] != 0);
    list.SetCurSel(caret);
  }
  window.start = sync.final_start;
}

bool Analyses::BuildWinningStats(const std::string* label, int* total_units_out,
                                 int* grade_draws_out) {
  std::string label_text;
  int origin = 0;
  if (label) {
    label_text = ReportLabelText(*label);
    if (flags_.ExcludeOriginHit) origin = OriginDrawOf(label_text);
  }
  if (evaluated_ && !evaluated_->insert(SignatureOf(SelectionMask())).second) return false;

  AnalysisWindow& window = views_.session().window();
  int start = views_.FirstWindowStart();
  const int width = views_.RangeValue();
  window.width = width;
  table_.Reset();
  if (scoring_path_ == ScoringPath::kFast) {
    FastSteps(start, width, origin);
  } else {
    ReplaySteps(start, width, origin);
  }
  window.start = start;

  if (flags_.ReportFileOpen) {
    report_.Write(table_.ReportBlock(label_text));
  } else {
    const int id = flags_.calculating && views_.CombinationPageVisible()
                       ? ids::kCombinationResultList
                       : ids::kResultList;
    ListBoxControl& list = main_.List(id);
    for (std::string& row : table_.ListRows()) list.AddString(std::move(row));
  }
  if (total_units_out) *total_units_out = table_.TotalUnits();
  if (grade_draws_out) *grade_draws_out = table_.GradeDraws();
  return true;
}

void Analyses::CalculateCommand() {
  if (running()) return;
  RunGuard guard(*this);
  TabControl& tab = main_.Tab(ids::kMainTab);
  tab.Enable(false);
  flags_.calculating = 1;
  int list_id = ids::kResultList;
  bool ready = true;
  if (views_.CombinationPageVisible()) {
    list_id = ids::kCombinationResultList;
    if (views_.combination_page().LargestPatternSize() < 1) {
      prompter().ShowMessage(LoadResourceString(121));
      ready = false;
    }
  } else if (main_.List(ids::kPositionList).SelCount() == 0) {
    prompter().ShowMessage(LoadResourceString(115));
    ready = false;
  }
  if (ready) {
    views_.EnterBusyState();
    main_.List(list_id).ResetContent();
    flags_.StopRequested = 0;
    flags_.ReportFileOpen = 0;
    BuildWinningStats(nullptr);
    // The newest window is shown again, which rebuilds every view the steps touched.
    pending_.reset();
    main_.Button(ids::kTargetDrawButton).SetText(Format("%d", views_.draw_count() + 1));
    views_.Jump(false);
    views_.LeaveBusyState();
  }
  flags_.calculating = 0;
  tab.Enable(true);
}

}  // namespace tallyroll
