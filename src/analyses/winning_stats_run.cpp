// One evaluation of the selection shown on either scoring path, the views brought up to date
// after the fast path, the hooks of a run on the session, and the 計算 button.
#include <algorithm>

#include "analyses/analyses.h"
#include "platform/dialog.h"
#include "platform/pump.h"
#include "platform/text.h"
#include "res/menu_commands.h"
#include "res/templates.h"
#include "scoring/best_selection_search.h"
#include "store/draw_table.h"
#include "views/main_views.h"

namespace tallyroll {

Analyses::Analyses(MainViews& views)
    : views_(views), main_(views.main()), flags_(views.flags()), screen_(main_, views_, flags_) {}

Analyses::~Analyses() = default;

// Looked up on each call, so a prompter set later takes over from the main window's at once.
Prompter& Analyses::prompter() const {
  return prompter_ ? *prompter_ : main_.prompter();
}

void Analyses::Bind() {
  screen_.OnCalculateClicked([this] { CalculateCommand(); });
  // Only raises the flag; a run notices it at its next poll, after pumping messages.
  screen_.OnStopClicked([this] { flags_.StopRequested = 1; });
  for (const MenuAnalysis& a : kMenuAnalyses) {
    if (a.kind) {
      // The kind is copied into the handler. Entries without a kind go to the exhaustive search,
      // which asks for its own destination.
      main_.OnCommand(a.command, [this, kind = *a.kind] { AnalysisCommand(kind); });
    } else {
      main_.OnCommand(a.command, [this] { ExhaustiveSearchCommand(); });
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Scoring

SequencePatterns Analyses::CurrentPatterns() const {
  // Both conditions are needed: a report run started while the combination page is visible still
  // scores the selection list.
  if (!(flags_.calculating && views_.CombinationPageVisible())) {
    return SamePatternForAll(screen_.SelectedPositions());
  }
  // 計算 on the 組合せ予想 page: every sequence with the pattern of its own list.
  return screen_.CombinationPatterns();
}

StepScore Analyses::WithoutOriginWin(StepScore score, int target, int origin) const {
  // Origin 0 stands for no exclusion. Otherwise just the step whose target is the origin draw
  // loses its win, and other steps pass through unchanged.
  if (score.units[1] > 0 && flags_.ExcludeOriginHit && target == origin) {
    RemoveOriginWin(score, views_.table().GradeOnePrize(origin));
  }
  return score;
}

void Analyses::ReplaySteps(int& start, int width, int origin, StopPoll& stop,
                           WinningStatsTable& table) {
  AnalysisWindow& window = views_.session().window();
  const int n = views_.draw_count();
  while (true) {
    stop.Poll();
    // The sum is widened so that a large start cannot overflow int. With 100 draws and width 10,
    // start 89 is the last one scored; 90 ends the loop and is stepped back to 89.
    if (static_cast<long long>(start) + width >= n) {
      --start;
      break;
    }
    window.start = start;
    views_.UpdateWindowFromStart();
    views_.RefreshSequences();
    StepScore score;
    score.amount = views_.SelectionRefresh(1, &score, &table.sequence_wins());
    table.AddStep(window.target, WithoutOriginWin(score, window.target, origin));
    ++start;
    // Tested after the step, so a step once begun is finished and counted. A stopped run leaves
    // start one past the last scored step, whereas the normal end steps back onto it.
    if (stop.stopped()) break;
  }
}

// Scores the shown selection on the active path and leaves window.start at the final start either
// way. The replay moves the views along step by step, so it records no pending sync and fills in
// only final_start.
StepRunEnd Analyses::ScoreShown(int origin, StopPoll& stop, WinningStatsTable& table) {
  AnalysisWindow& window = views_.session().window();
  int start = views_.FirstWindowStart();
  const int width = views_.RangeValue();
  window.width = width;
  table.Reset();
  StepRunEnd end;
  if (scoring_path_ == ScoringPath::kFast) {
    const PositionMask shown = screen_.SelectedPositions();
    AnalysisSession& session = views_.session();
    screen_.ReadAnalysisParams();
    table = session.Score(CurrentPatterns(), flags_.ExcludeOriginHit ? origin : 0, stop);
    end = session.last_run_end();
    // The fast path never steps the views, so what they should show is noted here and applied by
    // SyncViews. A later evaluation overwrites the note, which means just the last one is ever
    // drawn.
    PendingSync sync;
    sync.selection = shown;
    sync.last_start = end.last_start;
    sync.any_step = end.any_step;
    sync.final_start = end.final_start;
    pending_ = sync;
    start = end.final_start;
  } else {
    ReplaySteps(start, width, origin, stop, table);
    end.final_start = start;
  }
  window.start = start;
  return end;
}

void Analyses::SyncViews() {
  if (!pending_) return;
  // Copied and cleared first, so a second call does nothing until another fast run leaves a new
  // note.
  const PendingSync sync = *pending_;
  pending_.reset();
  AnalysisWindow& window = views_.session().window();
  if (sync.any_step) {
    // One real step with the selection that was scored last; the 選択 list is put back after.
    const AnalysisScreen::PositionListSnapshot shown = screen_.SnapshotPositionList();
    // SelectionRefresh works on the list as shown, so the scored selection must be in place before
    // it. The figures it yields are thrown away; the call is made for the views.
    screen_.ShowSelectedPositions(sync.selection);
    window.start = sync.last_start;
    views_.UpdateWindowFromStart();
    views_.RefreshSequences();
    Evaluation e;
    SequenceWinCount scratch{};
    views_.SelectionRefresh(1, &e, &scratch);
    screen_.RestorePositionList(shown);
  }
  // Set last, because the step above needed last_start in the same field. Without any step this is
  // the whole sync.
  window.start = sync.final_start;
}

// Scores the shown selection once and sends the result to the open report as a block, or to the
// result list as rows. Without a label the origin stays 0 and no win is excluded.
void Analyses::BuildWinningStats(const std::string* label, int* total_units_out,
                                 int* grade_draws_out) {
  std::string label_text;
  int origin = 0;
  if (label) {
    label_text = ReportLabelText(*label);
    if (flags_.ExcludeOriginHit) origin = OriginDrawOf(label_text);
  }
  // The window breathes every so many steps, which keeps 計算中止 usable.
  StopPoll stop([this] {
    // Messages are pumped before the flag is read, so a click on the stop button handled here
    // takes effect in the same poll.
    PumpOneMessage();
    return flags_.StopRequested != 0;
  });
  ScoreShown(origin, stop, table_);
  if (flags_.ReportFileOpen) {
    report_.Write(table_.ReportBlock(label_text));
  } else {
    const AnalysisScreen::ResultList list = flags_.calculating && views_.CombinationPageVisible()
                                                ? AnalysisScreen::ResultList::kCombination
                                                : AnalysisScreen::ResultList::kMain;
    screen_.AddResultRows(list, table_.ListRows());
  }
  if (total_units_out) *total_units_out = table_.TotalUnits();
  if (grade_draws_out) *grade_draws_out = table_.GradeDraws();
}

// ---------------------------------------------------------------------------------------------
// Runs on the session

RunHooks Analyses::WindowHooks() {
  RunHooks hooks;
  hooks.stop = [this] {
    PumpOneMessage();
    return flags_.StopRequested != 0;
  };
  hooks.clear_stop = [this] { flags_.StopRequested = 0; };
  hooks.progress = [this](const std::string& text) { screen_.SetBatchProgressText(text); };
  hooks.notice = [this](const std::string& text) {
    // The user reads the notice before the condition on the screen changes.
    prompter().ShowMessage(text);
    screen_.SwitchDeletionConditionOff();
  };
  // On the fast path the score hook stays empty and the session scores by itself. The replay hook
  // ignores the mask it is given and scores what the list shows, so before_evaluation must have
  // put the selection there.
  if (scoring_path_ == ScoringPath::kReplay) {
    hooks.score = [this](PositionMask, int origin, StopPoll& stop, WinningStatsTable& table) {
      return ScoreShown(origin, stop, table);
    };
  }
  return hooks;
}

RunStatus Analyses::RunOnSession(AnalysisKind kind, RunHooks hooks) {
  AnalysisSession& session = views_.session();
  // Read before the next two calls clear the selection and the row filters, so that the parameters
  // reflect what the user had set.
  screen_.ReadAnalysisParams();
  // The session switches the deleted numbers off itself, with its notice (WindowHooks).
  screen_.ShowSelectedPositions(0);
  screen_.SwitchRowFiltersOff();
  evaluations_ = 0;
  // Wraps the caller's hook to count evaluations; the hook is moved out first because the wrapper
  // then takes its place in hooks.
  auto counted = [this, before = std::move(hooks.before_evaluation)](const std::vector<int>& p) {
    ++evaluations_;
    if (before) before(p);
  };
  hooks.before_evaluation = counted;
  const RunStatus status = session.Run(kind, report_, hooks);
  // With no evaluation there is no last step to show, and the window is left alone.
  if (evaluations_ > 0 && scoring_path_ == ScoringPath::kFast) {
    // The window as the steps left it: the last evaluation's last step shown (SyncViews).
    AnalysisWindow& window = session.window();
    window.target_count = session.params().count;
    window.width = session.params().range;
    const StepRunEnd& end = session.last_run_end();
    PendingSync sync;
    sync.selection = session.last_selection();
    sync.last_start = end.last_start;
    sync.any_step = end.any_step;
    sync.final_start = end.final_start;
    pending_ = sync;
    window.start = end.final_start;
  }
  // Copied on both paths, so table_ holds the last evaluation's figures after a run too.
  table_ = session.last_table();
  return status;
}

void Analyses::CalculateCommand() {
  if (running()) return;
  RunGuard guard(*this);
  // The visible page decides which list and patterns are used, so it must not change while the
  // calculation runs.
  screen_.EnablePageTabs(false);
  // Must be set before CurrentPatterns, which falls back to the plain selection without it.
  flags_.calculating = 1;
  AnalysisScreen::ResultList list = AnalysisScreen::ResultList::kMain;
  bool ready = true;
  if (views_.CombinationPageVisible()) {
    list = AnalysisScreen::ResultList::kCombination;
    // One sequence with a position chosen is enough; the message appears when all patterns are
    // empty.
    if (views_.combination_page().LargestPatternSize() < 1) {
      prompter().ShowMessage(LoadResourceString(121));
      ready = false;
    }
  } else if (screen_.SelectedPositionCount() == 0) {
    prompter().ShowMessage(LoadResourceString(115));
    ready = false;
  }
  if (ready) {
    views_.EnterBusyState();
    screen_.ClearResultList(list);
    flags_.StopRequested = 0;
    flags_.ReportFileOpen = 0;
    views_.FirstWindowStart();  // reads the parameters into the session
    // Left empty for the main page, so patterns are passed to Calculate just for the combination
    // page.
    std::optional<SequencePatterns> patterns;
    if (list == AnalysisScreen::ResultList::kCombination) patterns = CurrentPatterns();
    views_.session().Calculate(table_, WindowHooks(), patterns);
    screen_.AddResultRows(list, table_.ListRows());
    // The newest window is shown again, which rebuilds every view the steps touched.
    pending_.reset();
    // One past the stored draws: with 100 of them the button gets 101.
    screen_.ShowDrawOnTargetButton(views_.draw_count() + 1);
    views_.Jump(false);
    views_.LeaveBusyState();
  }
  // Reached by refused calculations too, so the flag and the tabs are restored whether or not
  // anything ran.
  flags_.calculating = 0;
  screen_.EnablePageTabs(true);
}

}  // namespace tallyroll
