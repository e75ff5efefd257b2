/*
 * Steers one analysis window over the draw history and scores selections against a step table
 * built from the current parameters. Moving the window is followed by a recomputation of the
 * follow-up counts, so the two stay in step. The four analyses differ in where their selections
 * come from, but each hands them to Evaluate, which scores one, keeps its table in `last_table_`
 * and writes one report block. They also change `params_`: ResetDeletion clears the chosen
 * positions, so whatever depends on these has to be read before it runs.
 */
#include "session/analysis_session.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <set>

#include "platform/text.h"
#include "session/pattern_row.h"
#include "session/selection_sets.h"
#include "session/window_moves.h"

namespace tallyroll {
namespace {

// The report label of a selection: its positions ascending, then range and base.
std::string SelectionLabel(PositionMask selection, int range, int base) {
  // Positions 1 and 5 with range 100 and base 3 give "1,5,100,3"; an empty selection gives just
  // "100,3".
  std::string label;
  char digits[16];
  auto append = [&](int value, char after) {
    label.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    // A zero `after` means no separator, which lets the base end the label without a comma.
    if (after) label += after;
  };
  // Each pass takes the lowest set bit and then clears it, which yields the positions in ascending
  // order; bit 0 stands for position 1. The mask drops bits that belong to no position.
  for (PositionMask rest = selection & kAllPositions; rest != 0; rest &= rest - 1) {
    append(std::countr_zero(rest) + 1, ',');
  }
  append(range, ',');
  append(base, 0);
  return label;
}

}  // namespace

const char kDeletionResetNotice[] =
    "分析処理において、削除数字が設定されているので、削除数字は対応していません。\n"
    "削除数字を無効にします。";

const char kExcludeOriginQuestion[] = "分析する回数の１等当選回数を無効にしますか？";

std::string PatternRowText(const SequenceHit& hit) {
  // "(%2d,%2d,%2d,%2d,%2d,%2d,%2d)_%4d_%d", written without printf (one label a block).
  std::string text;
  text += '(';
  for (int i = 1; i <= 7; ++i) {
    AppendPadded(text, hit.ranks[i], 2);
    text += i < 7 ? ',' : ')';
  }
  text += '_';
  // This is the draw after the window, and its place in the text matters: RunPastWinning gets the
  // origin draw back as the second-to-last piece once "_" has become ",". A window ending at 340
  // and sequence 3 end the text in "_ 341_3", from which 341 is read. The sum is done in long long
  // so that it cannot overflow int.
  AppendPadded(text, static_cast<long long>(hit.window_end) + 1, 4);
  text += '_';
  AppendPadded(text, hit.sequence);
  return text;
}

AnalysisSession::AnalysisSession(DrawTable table, AnalysisParams params)
    : table_(std::move(table)), params_(std::move(params)) {
  // The counters have to exist before ShowNewest, which ends in a full computation that works with
  // WindowCounters.
  counters_.BuildAll(table_.draw_count());
  ShowNewest();
}

// ---------------------------------------------------------------------------------------------
// Window

void AnalysisSession::ComputeFollowUp() {
  // Has to run after every change of `window_`; until then `follow_` still describes the window
  // before. The options are taken from `params_` at each call, so a changed order or base takes
  // effect here.
  FollowUpOptions options;
  options.order_changed = params_.order;
  options.base_value = params_.base;
  follow_.Compute(table_, window_, options, counters_.WindowCounters);
}

void AnalysisSession::ShowNewest() {
  JumpTo(draw_count() + 1);
}

void AnalysisSession::JumpTo(int target_draw) {
  MoveToTarget(window_, target_draw, params_.range);
  ComputeFollowUp();
}

void AnalysisSession::First() {
  MoveToFirst(window_, draw_count(), params_.range, params_.count);
  ComputeFollowUp();
}

bool AnalysisSession::Previous() {
  // A refused move returns before the recomputation and leaves the follow-up counts as they are.
  if (!MoveToPrevious(window_, draw_count(), params_.range, params_.count)) return false;
  ComputeFollowUp();
  return true;
}

bool AnalysisSession::Next() {
  if (!MoveToNext(window_, draw_count(), params_.range)) return false;
  ComputeFollowUp();
  return true;
}

void AnalysisSession::Last() {
  MoveToLast(window_, draw_count(), params_.range);
  ComputeFollowUp();
}

std::array<std::vector<int>, 8> AnalysisSession::SequenceRows() const {
  // Deleted numbers are skipped and the rest close up, so an index in a row is not a rank: with
  // the number of rank 2 deleted, index 1 holds the number of rank 3. Row 0 stays empty.
  std::array<int, 44> ranks{};
  const bool by_rank = params_.deletion.DependsOnWindow();
  // Counting appearances is needed only when the rule strikes out by rank; otherwise the rule gets
  // a null pointer and goes by its number flags.
  if (by_rank) ranks = AppearanceRanks(table_, window_.start, window_.width);
  const std::array<bool, 44> deleted = params_.deletion.Apply(by_rank ? &ranks : nullptr);
  std::array<std::vector<int>, 8> rows;
  for (int k = 1; k <= 7; ++k) {
    for (int rank = 1; rank <= 43; ++rank) {
      const int number = follow_.NumberAtRank(k, rank);
      // The range test protects the index into `deleted`; a value outside 1..43 is kept in the
      // row.
      if (number >= 1 && number <= 43 && deleted[number]) continue;
      rows[k].push_back(number);
    }
  }
  return rows;
}

// ---------------------------------------------------------------------------------------------
// Sequence-hit analysis

CounterSet& AnalysisSession::counters() {
  // RunPastWinning leaves the rank counters uncounted, so they are brought up to date on first
  // access. Code in this class that reads `counters_` directly does not get this.
  if (hit_ranks_pending_) CountHitRanks();
  return counters_;
}

const std::vector<SequenceHit>& AnalysisSession::RunHitAnalysis(const HitWindowHook& each_window) {
  // After a stopped collection the hits are empty, and the counters are then rebuilt from no hits.
  // The returned reference is to `hits_`, which the next collection clears.
  CollectHits(each_window);
  CountHitRanks();
  return hits_;
}

void AnalysisSession::CountHitRanks() {
  hit_ranks_pending_ = false;
  // The rows are reset first so that hits of an earlier run are not added to these, and merged
  // only after the last hit is in.
  counters_.HitRankCounters.ResetRows(1, 7);
  for (const SequenceHit& hit : hits_) counters_.HitRankCounters.AddGroup(hit.ranks, 1, 6);
  counters_.HitRankCounters.MergeRows(4, 6);
}

void AnalysisSession::CollectHits(const HitWindowHook& each_window) {
  const long long n = draw_count();
  window_.target_count = params_.count;
  hits_.clear();
  hit_ranks_pending_ = false;
  // Saved after the target count is set: the restore at the end brings back the window's place but
  // keeps the new count.
  const AnalysisWindow saved = window_;
  // The width also bounds the start from below: with a range of 100, a window starting at -100
  // ends at 0 and is followed by draw 1.
  const long long width = params_.range;
  // Windows whose following draw lies before draw 1 cannot record anything.
  const long long start =
      std::max<long long>(FirstWindowStart(draw_count(), params_.range, params_.count), -width);
  FollowUpOptions options;
  options.order_changed = params_.order;
  options.base_value = params_.base;
  // Each window is the one before moved on by a draw: the follow counts slide along (the
  // window counters are not read here and come back with the full computation at the end).
  for (long long i = start; i <= n; ++i) {
    window_.start = static_cast<int>(i);
    UpdateWindowFromStart(window_, params_.range);
    // The hook is asked before the window is computed; true ends the run, and the saved window is
    // still restored below.
    if (each_window && each_window(window_)) {
      // A stopped analysis leaves no half-counted listings behind.
      hits_.clear();
      break;
    }
    if (i == start) {
      ComputeFollowUp();
    } else {
      // Sliding carries on from the counts of the window just before, so the first window needs
      // the full computation and none may be skipped.
      follow_.Slide(table_, window_, options);
    }
    for (int j = 1; j <= 7; ++j) {
      const ValueRow& ranks = follow_.hit_ranks(j);
      // A zero in the sixth place means the sequence records no hit at this window; the seventh
      // place is not tested.
      if (ranks[6] == 0) continue;
      hits_.push_back({ranks, window_.end, j});
    }
    // Tested at the bottom, so the window that reaches the last draw is still processed.
    if (window_.end >= n) break;
  }
  window_ = saved;
  ComputeFollowUp();
}

// ---------------------------------------------------------------------------------------------
// Scoring

const StepTable& AnalysisSession::Steps() {
  const StepParams wanted = params_.Steps();
  // The table is rebuilt only when a step parameter differs. The chosen positions are not among
  // these, so a search scores all its selections on one table, while switching the deletion off
  // forces a new one. A reference from an earlier call does not outlive a rebuild.
  if (!steps_ || !(steps_->params() == wanted)) steps_ = StepTable::Build(table_, wanted);
  return *steps_;
}

WinningStatsTable AnalysisSession::Score(const SequencePatterns& patterns, int origin_draw,
                                         StopPoll& stop) {
  WinningStatsTable table;
  last_end_ = ScoreSteps(Steps(), patterns, origin_draw, stop, table);
  return table;
}

RunStatus AnalysisSession::Calculate(WinningStatsTable& table, const RunHooks& hooks,
                                     const std::optional<SequencePatterns>& patterns) {
  if (patterns) {
    // Patterns passed in take precedence over the chosen positions; one non-empty mask is enough
    // to go ahead.
    if (std::all_of(patterns->begin(), patterns->end(), [](PositionMask m) { return m == 0; })) {
      return RunStatus::kNothingSelected;
    }
  } else if (params_.positions == 0) {
    return RunStatus::kNothingSelected;
  }
  StopPoll stop(hooks.stop, hooks.clear_stop);
  stop.Clear();
  if (hooks.score) {
    // The caller's table may hold an earlier result, which the hook would otherwise add to.
    table.Reset();
    last_end_ = hooks.score(params_.positions, 0, stop, table);
  } else {
    table = Score(patterns.value_or(SamePatternForAll(params_.positions)), 0, stop);
  }
  // The newest window is shown again.
  ShowNewest();
  return stop.stopped() ? RunStatus::kStopped : RunStatus::kCompleted;
}

// ---------------------------------------------------------------------------------------------
// Analyses

RunStatus AnalysisSession::Precheck(AnalysisKind kind) const {
  // kCompleted means here that nothing speaks against the run, not that anything was done. The
  // past-winning analysis needs no chosen positions, since its patterns come from hits or given
  // rows.
  switch (kind) {
    case AnalysisKind::kBestSelection:
    case AnalysisKind::kBestDeletion:
      return params_.positions == 0 ? RunStatus::kNothingSelected : RunStatus::kCompleted;
    case AnalysisKind::kConsecutive:
      return params_.run_length < 2 || params_.run_length > kPositionCount
                 ? RunStatus::kRunLengthOutOfRange
                 : RunStatus::kCompleted;
    case AnalysisKind::kPastWinning:
      break;
  }
  return RunStatus::kCompleted;
}

RunStatus AnalysisSession::Run(AnalysisKind kind, ReportSink& report, const RunHooks& hooks) {
  // A refusal comes before the header is written and before any parameter changes.
  if (const RunStatus refused = Precheck(kind); refused != RunStatus::kCompleted) return refused;
  switch (kind) {
    case AnalysisKind::kPastWinning:
      return RunPastWinning(report, hooks);
    case AnalysisKind::kBestSelection:
      return RunBestSelection(report, hooks);
    case AnalysisKind::kConsecutive:
      return RunConsecutive(report, hooks);
    case AnalysisKind::kBestDeletion:
      break;
  }
  return RunBestDeletion(report, hooks);
}

void AnalysisSession::ResetDeletion(const RunHooks& hooks) {
  // Before the first evaluation: no position selected, no row filter, no deleted numbers.
  params_.positions = 0;
  params_.same_row_filter = false;
  params_.consecutive_row_filter = false;
  const int condition = params_.deletion.condition;
  // Only the condition is switched off; the number and rank flags stay stored. The notice appears
  // only if a condition was in force.
  if (condition == DeletionRule::kAnd || condition == DeletionRule::kApply) {
    if (hooks.notice) hooks.notice(kDeletionResetNotice);
    params_.deletion.condition = DeletionRule::kNone;
  }
}

void AnalysisSession::Evaluate(const std::vector<int>& positions, std::string_view label,
                               int origin, StopPoll& stop, ReportSink& report,
                               const RunHooks& hooks) {
  const PositionMask selection = MaskOfPositions(positions);
  if (hooks.before_evaluation) hooks.before_evaluation(positions);
  last_selection_ = selection;
  if (hooks.score) {
    // The table still holds the previous selection, so it is emptied before the hook fills it.
    last_table_.Reset();
    last_end_ = hooks.score(selection, origin, stop, last_table_);
  } else {
    last_end_ = ScoreSelectionSteps(Steps(), selection, origin, stop, last_table_);
  }
  // One buffer for the blocks of a run: a block needs no allocation of its own.
  thread_local std::vector<char> block;
  const std::string label_text = ReportLabelText(label);
  const std::size_t bound = last_table_.ReportBlockBound(label_text.size());
  // The buffer only grows, so bytes of a longer earlier block may follow the current one; the view
  // therefore stops at `end`. The next evaluation on this thread overwrites the bytes, so a sink
  // must not keep the view.
  if (block.size() < bound) block.resize(bound);
  const char* const end = last_table_.WriteReportBlock(label_text, block.data());
  report.Write(std::string_view(block.data(), static_cast<std::size_t>(end - block.data())));
  if (hooks.after_evaluation) hooks.after_evaluation(positions);
}

// The column count comes from the positions in `params`, so the header has to be made before
// ResetDeletion sets them to 0.
std::string AnalysisReportHeader(AnalysisKind kind, const AnalysisParams& params) {
  switch (kind) {
    case AnalysisKind::kPastWinning:
      return PastWinningReportHeader();
    case AnalysisKind::kBestSelection:
      return ReportHeader(std::popcount(params.positions));
    case AnalysisKind::kConsecutive:
      return ReportHeader(params.run_length);
    case AnalysisKind::kBestDeletion:
      break;
  }
  // Each selection of this analysis leaves one position out: seven chosen positions make six
  // columns.
  return ReportHeader(std::popcount(params.positions) - 1);
}

std::string AnalysisSession::ReportHeaderOf(AnalysisKind kind) const {
  return AnalysisReportHeader(kind, params_);
}

RunStatus AnalysisSession::RunPastWinning(ReportSink& report, const RunHooks& hooks) {
  StopPoll stop(hooks.stop, hooks.clear_stop);
  std::vector<std::string> rows;
  if (hooks.pattern_rows) {
    rows = *hooks.pattern_rows;
  } else {
    // Only the hits are read here; their rank counters wait until someone asks for them.
    CollectHits({});
    // Set after the collection, which itself clears the flag.
    hit_ranks_pending_ = true;
    rows.reserve(hits_.size());
    for (const SequenceHit& hit : hits_) rows.push_back(PatternRowText(hit));
  }
  stop.Clear();
  report.Write(ReportHeaderOf(AnalysisKind::kPastWinning));
  ResetDeletion(hooks);
  for (std::size_t i = 0; i < rows.size() && !stop.stopped(); ++i) {
    // A stop seen by this poll does not skip the row: its block is still written, and the loop
    // condition then ends the run.
    stop.Poll();
    const std::string& row = rows[i];
    const PatternRow pattern = ParsePatternRow(row);
    if (hooks.progress) hooks.progress(pattern.tail);
    // The row is converted as Evaluate converts its label, since the origin is found by commas.
    // Origin 0 excludes nothing.
    const int origin = params_.exclude_origin ? OriginDrawOf(ReportLabelText(row)) : 0;
    Evaluate(pattern.positions, row, origin, stop, report, hooks);
  }
  if (hooks.progress) hooks.progress(std::string());
  return stop.stopped() ? RunStatus::kStopped : RunStatus::kCompleted;
}

RunStatus AnalysisSession::RunBestSelection(ReportSink& report, const RunHooks& hooks) {
  // Copied now because ResetDeletion clears the positions the search starts from.
  const PositionMask start = params_.positions;
  report.Write(ReportHeaderOf(AnalysisKind::kBestSelection));
  ResetDeletion(hooks);
  StopPoll stop(hooks.stop, hooks.clear_stop);
  // A stop left over from an earlier run must not cut the first evaluation short.
  stop.Clear();
  std::set<PositionSignature> evaluated;
  auto evaluate = [&](PositionMask selection) -> std::optional<SelectionScore> {
    // A selection the search reaches a second time gets no score and no second report block.
    if (!evaluated.insert(SignatureOf(selection)).second) return std::nullopt;
    Evaluate(PositionsOfMask(selection), SelectionLabel(selection, params_.range, params_.base), 0,
             stop, report, hooks);
    // Reads the table that the Evaluate call just above has filled, so the two must stay in this
    // order.
    return SelectionScore{last_table_.TotalUnits(), last_table_.GradeDraws()};
  };
  const BestSelectionTrace trace = SearchBestSelectionWith(start, evaluate, stop);
  evaluated_count_ = evaluated.size();
  ended_on_search_ = trace.ended_on_search;
  // The positions are 0 since ResetDeletion; the result replaces them only if the search ended on
  // its own terms as the trace reports it.
  params_.positions = trace.ended_on_search ? trace.result.selection : 0;
  return trace.result.completed ? RunStatus::kCompleted : RunStatus::kStopped;
}

RunStatus AnalysisSession::RunConsecutive(ReportSink& report, const RunHooks& hooks) {
  const int n = params_.run_length;
  report.Write(ReportHeaderOf(AnalysisKind::kConsecutive));
  StopPoll stop(hooks.stop, hooks.clear_stop);
  stop.Clear();
  ResetDeletion(hooks);
  for (const LabelledSelection& s : ConsecutiveSelections(n, params_.range, params_.base)) {
    // Checked between selections, so a block once begun is written whole.
    if (stop.stopped()) break;
    Evaluate(PositionsOfMask(s.selection), s.label, 0, stop, report, hooks);
  }
  return stop.stopped() ? RunStatus::kStopped : RunStatus::kCompleted;
}

RunStatus AnalysisSession::RunBestDeletion(ReportSink& report, const RunHooks& hooks) {
  // The sets are built while the chosen positions are still there; ResetDeletion clears them
  // below.
  const std::vector<LabelledSelection> sets =
      LeaveOneOutSelections(params_.positions, params_.range, params_.base);
  const int k = static_cast<int>(sets.size());
  report.Write(ReportHeaderOf(AnalysisKind::kBestDeletion));
  ResetDeletion(hooks);
  StopPoll stop(hooks.stop, hooks.clear_stop);
  stop.Clear();
  // A stop already seen here ends the run without any evaluation, whereas one first seen inside
  // the loop still produces a final block for the empty selection.
  stop.Poll();
  for (int x = 0; x < k && !stop.stopped(); ++x) {
    stop.Poll();
    // A stop seen just now leaves nothing selected for this last evaluation.
    if (stop.stopped()) {
      Evaluate({}, EmptyLeaveOneOutLabel(params_.range, params_.base), 0, stop, report, hooks);
    } else {
      Evaluate(PositionsOfMask(sets[x].selection), sets[x].label, 0, stop, report, hooks);
    }
  }
  return stop.stopped() ? RunStatus::kStopped : RunStatus::kCompleted;
}

}  // namespace tallyroll
