/*
 * Turns the batch options into finished tables, output lines and mails. A run goes one of two
 * ways: the manual way tabulates the selections the owner holds now, while the automatic way hands
 * an adapter over the owner to RunBatchSequence and tabulates each step as it is reported back.
 * Both meet in PresentTable, which adds a table to the mail body before it sends or prints
 * anything. The compositions read the stored options, so these must be set before a table is
 * composed.
 */
#include "session/batch_run.h"

#include <algorithm>

#include "platform/profile.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

// Passed as the default of a read to tell an absent key from a stored value; a file that really
// holds this number, or the text below, is treated as if the key were absent.
constexpr int kMissingInteger = -32768;
constexpr const char* kMissingText = "None";

constexpr const char* kCompleted = "計算終了....";
constexpr const char* kStopped = "計算中止....";
constexpr const char* kSentLine = "メールを送信しました。";
constexpr const char* kNotSentLine = "メールを送信できませんでした。";

// The automatic mode's analyses as the owner runs them. The path of the running analysis's
// report shows in `current_path` (the page's report_path()) from the moment the owner stores it.
class OwnerAnalysisRunner : public BatchAnalysisRunner {
 public:
  // Both references are kept, so the owner and the string must outlive the runner; RunAutomatic
  // passes a member string and keeps the runner local.
  OwnerAnalysisRunner(BatchRunOwner& owner, std::string& current_path)
      : owner_(owner), current_path_(current_path) {}

  bool RunToReport(AnalysisKind kind, bool select_all, std::string& report_path) override {
    // Emptied first so that a run that stores no path reports an empty one instead of the path of
    // the analysis before it.
    current_path_.clear();
    const bool complete = Run(kind, select_all);
    // Copied whether or not the run completed, so a stopped analysis still hands over the path it
    // had stored.
    report_path = current_path_;
    return complete;
  }
  void SetSelection(const std::vector<int>& positions) override {
    owner_.SetPositionSelection(positions);
  }

 private:
  bool Run(AnalysisKind kind, bool select_all) {
    switch (kind) {
      case AnalysisKind::kPastWinning:
        return owner_.RunPastWinningAnalysis(current_path_, select_all ? 1 : 0) != 0;
      case AnalysisKind::kBestSelection:
        return owner_.RunBestSelectionAnalysis(current_path_) != 0;
      case AnalysisKind::kBestDeletion:
        return owner_.RunBestDeletionAnalysis(current_path_) != 0;
      default:
        return false;  // not part of the page's sequence
    }
  }

  BatchRunOwner& owner_;
  std::string& current_path_;
};

}  // namespace

BatchOptions LoadBatchOptions(const std::string& ini_path) {
  // One read of the file for the page's keys (joins a batch the caller has open).
  ProfileBatch batch(ini_path);
  BatchOptions o;
  const int mode = GetProfileInteger(ini_path, kBatchSection, kBatchModeKey, kMissingInteger);
  // 0 is the automatic mode; any other value counts as manual, the default.
  if (mode != kMissingInteger) o.automatic = mode == 0;
  // Each entry binds a reference to a field of `o`, so the loop writes straight into the result,
  // and a key that is absent leaves that field's default alone.
  struct {
    const char* key;
    bool& value;
  } checks[] = {{kPastWinningKey, o.plan.past_winning},
                {kBestSelectionKey, o.plan.best_selection},
                {kBestDeletionKey, o.plan.best_deletion},
                {kMailKey, o.mail},
                {kMailEachKey, o.mail_each},
                {kSortKey, o.sorted}};
  for (auto& c : checks) {
    const int value = GetProfileInteger(ini_path, kBatchSection, c.key, kMissingInteger);
    // Any nonzero number switches the box on: 2 counts like 1, and only 0 switches it off.
    if (value != kMissingInteger) c.value = value != 0;
  }
  struct {
    const char* key;
    int& value;
  } gaps[] = {{kPastWinningGapKey, o.plan.past_winning_gap},
              {kBestSelectionGapKey, o.plan.best_selection_gap}};
  for (auto& g : gaps) {
    const std::string text = GetProfileText(ini_path, kBatchSection, g.key, kMissingText);
    // The edit holds the text as written; a run reads its leading integer.
    if (text != kMissingText) g.value = LeadingInt(text);
  }
  // No key is read for this one; loaded options take every hit pattern.
  o.plan.select_all = true;
  return o;
}

BatchRun::BatchRun(BatchRunOwner& owner, BatchTexts texts, Io io)
    : owner_(owner), texts_(std::move(texts)), io_(std::move(io)) {}

bool BatchRun::Run(const BatchOptions& options) {
  // Stored before either mode starts, because the compositions take sorting and mailing from here.
  options_ = options;
  const bool completed = options.automatic ? RunAutomatic() : RunManual();
  io_.add_line(completed ? kCompleted : kStopped);
  mail_body_.clear();
  return completed;
}

bool BatchRun::RunManual() {
  const int columns = owner_.LargestPatternSize();
  std::vector<int> positions = owner_.GetPositionSelection();
  // Either selection alone is enough to run; with both, the sequence table comes before the
  // prediction table.
  if (columns == 0 && positions.empty()) {
    io_.tell(texts_.nothing_selected);
    return false;
  }
  if (!positions.empty()) ComposeSequenceTable(texts_.manual_title, positions, -1, -1, -1, -1);
  if (columns > 0) ComposePredictionTable(texts_.manual_title, columns);
  return true;
}

bool BatchRun::RunAutomatic() {
  OwnerAnalysisRunner runner(owner_, report_path_);
  BatchSequenceHooks hooks;
  hooks.started = [this](AnalysisKind kind) {
    mail_body_.clear();
    if (kind == AnalysisKind::kPastWinning) io_.add_line(texts_.first_step);
  };
  hooks.finished = [this](const BatchStepResult& step) { PresentStep(step); };
  // An incomplete sequence leaves before the closing mail, and Run then adds the stopped line.
  if (!RunBatchSequence(options_.plan, runner, hooks).completed) return false;
  // Only for a single closing mail; with both options on, ComposeSequenceTable has already mailed
  // each table.
  if (!options_.mail_each && options_.mail) {
    io_.add_line(SendResultMail() ? "メール送信しました" : "メールを送信できませんでした。");
  }
  return true;
}

const std::string& BatchRun::TitleOf(AnalysisKind kind) const {
  switch (kind) {
    case AnalysisKind::kPastWinning:
      return texts_.past_winning_title;
    case AnalysisKind::kBestSelection:
      return texts_.best_selection_title;
    default:
      return texts_.best_deletion_title;
  }
}

void BatchRun::PresentStep(const BatchStepResult& step) {
  // Adds nothing for a stopped step; the closing line of Run tells of it.
  if (step.outcome == BatchStepOutcome::kStopped) return;
  if (step.kind == AnalysisKind::kPastWinning) io_.add_line(texts_.second_step);
  if (step.outcome == BatchStepOutcome::kUnreadable) {
    io_.add_line("分析結果を読み込めませんでした：" + step.report_path);
    return;
  }
  // A copy, since the step is const and ComposeSequenceTable sorts the list it is given.
  std::vector<int> positions = step.positions;
  ComposeSequenceTable(TitleOf(step.kind), positions, step.target, step.target_used,
                       step.best_units, step.best_win_count);
}

void BatchRun::PresentTable(BatchTable table, bool mails) {
  for (std::string& line : table.mail) mail_body_.push_back(std::move(line));
  // Sending comes after the mail lines are in the body, and its outcome joins only the displayed
  // lines, so the mail does not contain it.
  if (mails) table.display.push_back(SendResultMail() ? kSentLine : kNotSentLine);
  for (const std::string& line : table.display) io_.add_line("  " + line);
}

void BatchRun::ComposeSequenceTable(const std::string& title, std::vector<int>& positions,
                                    int target, int target_used, int best_units,
                                    int best_win_count) {
  const int statistics_count = owner_.TargetCountValue();
  // The tables always show the sequences of the coming draw.
  owner_.ShowDraw(owner_.DrawCount() + 1);
  const SelectionFigures figures{target, target_used, best_units, best_win_count};
  BatchTable table = SelectionTable(texts_.table, title, positions, figures, statistics_count,
                                    options_.sorted, owner_.SequenceRows());
  const bool mail_each = options_.mail_each, mail = options_.mail;
  // Automatic runs need both options to mail here, since `mail` alone waits for the end of the
  // run; manual runs need just one. With only `mail` set, an automatic table is not mailed here
  // but a manual one is.
  PresentTable(std::move(table), (options_.automatic && mail_each && mail) ||
                                     (!options_.automatic && (mail_each || mail)));
  // Sorted only after the table is built, so SelectionTable receives the positions in the caller's
  // order.
  std::sort(positions.begin(), positions.end());
}

void BatchRun::ComposePredictionTable(const std::string& title, int columns) {
  const int statistics_count = owner_.TargetCountValue();
  // Must precede the row reads below, which list the draw being shown: with 500 stored draws, draw
  // 501 is put up first.
  owner_.ShowDraw(owner_.DrawCount() + 1);
  BatchTable table = PredictionTable(texts_.table, title, columns, statistics_count,
                                     options_.sorted, owner_.PatternRows(), owner_.SequenceRows());
  PresentTable(std::move(table), options_.mail_each || options_.mail);
}

bool BatchRun::SendResultMail() {
  const std::string subject = Format(texts_.subject.c_str(), owner_.DrawCount() + 1);
  // Added right before sending so that it follows all table lines gathered so far.
  mail_body_.push_back(texts_.caution);
  return io_.send(subject, mail_body_);
}

}  // namespace tallyroll
