// The fast path against the step-by-step replay through the views: the same reports, result
// lists, messages and views left behind, over a table of histories, parameters and commands.
#include <gtest/gtest.h>

#include <functional>

#include "analysis_fixture.h"
#include "support/history_fixtures.h"
#include "support/temp_home.h"
#include "views/control_ids.h"

namespace tallyroll {
namespace {

// kCalculate presses the calculate button and leaves its rows in the lists; the other four are
// menu analyses that write a report file, so RunCase treats them separately.
enum class Op { kCalculate, kPast, kBestSelection, kConsecutive, kBestDeletion };

// One row of the comparison table. The history is held by pointer and not owned, so it must
// outlive the row. Empty positions leave the selection of the new window as it is, and setup runs
// after the positions are chosen.
struct Case {
  const char* name;
  const DrawTable* table;
  Settings settings;
  Op op;
  std::vector<int> positions;
  std::function<void(MainWindow&)> setup = nullptr;
  bool exclude_origin = false;
  int run_length = 0;  // consecutive-number analysis
};

// What one run leaves behind, gathered so that two runs can be compared field by field. The report
// stays empty for kCalculate.
struct Outcome {
  std::string report;
  std::vector<std::string> results;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::string snapshot;
};

// Builds a new work folder and window for each call, so the second path can't pick up a report or
// view state left by the first.
Outcome RunCase(const Case& c, ScoringPath path) {
  TempHome home;
  MainWindow w(*c.table, c.settings, path);
  if (!c.positions.empty()) w.ChoosePositions(c.positions);
  if (c.setup) c.setup(w);
  Outcome out;
  if (c.op == Op::kCalculate) {
    w.Click(ids::kCalculateButton);
  } else {
    // The save path, the yes/no answer and the dialog action are queued before Menu(), because the
    // prompts come up while that call runs. They are queued for every analysis alike.
    const std::string destination = home.File("out.csv");
    w.prompter.save_answers.push_back(destination);
    w.prompter.yes_no_answers.push_back(c.exclude_origin);
    const int n = c.run_length;
    w.prompter.modal_actions.push_back([n](Dialog& d) {
      d.Edit(1062).SetText(std::to_string(n));
      d.PressOk();
    });
    // The last branch takes whatever is left, so a new Op needs its own test here or it would run
    // command 32784.
    const int command = c.op == Op::kPast            ? 32781
                        : c.op == Op::kBestSelection ? 32782
                        : c.op == Op::kConsecutive   ? 32783
                                                     : 32784;
    w.Menu(command);
    out.report = FileText(destination);
    EXPECT_EQ(w.prompter.LastMessage(), "終了しました") << c.name;
  }
  // Rows of both lists go into one vector, the result list first, so both paths must agree on
  // content and order.
  out.results = w.Items(ids::kResultList);
  for (const std::string& row : w.Items(ids::kCombinationResultList)) out.results.push_back(row);
  out.messages = w.prompter.messages;
  out.questions = w.prompter.questions;
  // Taken after the command has finished, so it shows the views as the command left them.
  out.snapshot = w.Snapshot();
  return out;
}

// The first lines where two long texts differ, instead of both texts whole.
void ExpectSameText(const std::string& fast, const std::string& replay, const char* what) {
  if (fast == replay) return;
  std::size_t line = 1, at = 0;
  // Stops at the first differing byte or at the end of the shorter text, counting lines from 1.
  while (at < fast.size() && at < replay.size() && fast[at] == replay[at]) {
    if (fast[at] == '\n') ++line;
    ++at;
  }
  // Steps back to the newline before the difference, to print from the start of that line. For
  // "ab\ncd" against "ab\ncx", at is 4, the newline is at 2, begin is 3 and the line is 2. The
  // test for 0 keeps at - 1 from wrapping round.
  const std::size_t from = fast.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t begin = from == std::string::npos ? 0 : from + 1;
  ADD_FAILURE() << what << " differ from line " << line
                << ":\n  fast:   " << fast.substr(begin, 200)
                << "\n  replay: " << replay.substr(begin, 200);
}

// Built once on first use. The cases keep its address, which a static keeps valid for the whole
// run.
const DrawTable& Generated() {
  static const DrawTable table = GeneratedHistory(150, 3);
  return table;
}

// Setup for the combination page: patterns 1, 3 and 7 are filled with six, seven and six
// positions, and those between are not touched.
void Patterns(MainWindow& w) {
  w.ShowPage(1);
  w.ChoosePattern(1, {1, 2, 3, 4, 5, 6});
  w.ChoosePattern(3, {10, 20, 30, 40, 41, 42, 43});
  w.ChoosePattern(7, {38, 39, 40, 41, 42, 43});
}

TEST(FastPathMatchesReplay, ReportsListsAndViews) {
  const std::vector<int> six = {1, 2, 3, 4, 5, 6};
  const std::vector<int> top = {37, 38, 39, 40, 41, 42, 43};
  // The settings read count, range, base, order: {15, 40, 3, true} is count 15, range 40, base 3
  // with ordering on.
  const Case cases[] = {
      {"calc", &Generated(), {15, 40, 0, false}, Op::kCalculate, six},
      {"calc ordered base 3", &Generated(), {15, 40, 3, true}, Op::kCalculate, top},
      {"calc deleted numbers",
       &Generated(),
       {15, 40, 0, false},
       Op::kCalculate,
       top,
       [](MainWindow& w) {
         w.StrikeOut({2, 7, 11, 40});
       }},
      {"calc deleted ordered",
       &Generated(),
       {12, 30, 2, true},
       Op::kCalculate,
       {30, 31, 32, 33, 34, 35, 36, 37, 38, 39},
       [](MainWindow& w) {
         w.StrikeOut({43, 42, 1});
       }},
      {"calc count beyond history", &Generated(), {200, 20, 0, false}, Op::kCalculate, top},
      {"calc combination page", &Generated(), {15, 40, 0, false}, Op::kCalculate, six, Patterns},
      {"calc row filters",
       &Generated(),
       {15, 40, 0, false},
       Op::kCalculate,
       top,
       [](MainWindow& w) {
         // Both row filters are on together, so the paths must agree on their combined effect.
         w.main.Check(ids::kSameRowCheck).SetCheck(1);
         w.main.Check(ids::kConsecutiveRowCheck).SetCheck(1);
       }},
      {"past excluding origin", &Generated(), {10, 40, 0, false}, Op::kPast, {}, nullptr, true},
      {"past ordered base 4", &Generated(), {8, 40, 4, true}, Op::kPast, {}, nullptr, false},
      {"past with deletions reset",
       &Generated(),
       {6, 30, 0, false},
       Op::kPast,
       {},
       [](MainWindow& w) {
         // An analysis switches the deletions off before it runs, so this case also compares the
         // notice and the deletion state left in the views.
         w.StrikeOut({5, 6});
       },
       true},
      {"best selection", &Generated(), {8, 40, 0, false}, Op::kBestSelection, {3, 20, 41}},
      {"best selection ordered",
       &Generated(),
       {8, 30, 1, true},
       Op::kBestSelection,
       {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
        22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41}},
      {"consecutive", &Generated(), {10, 40, 0, false}, Op::kConsecutive, {}, nullptr, false, 22},
      {"consecutive ordered",
       &Generated(),
       {10, 40, 5, true},
       Op::kConsecutive,
       {},
       nullptr,
       false,
       43},
      {"best deletion",
       &Generated(),
       {15, 40, 0, false},
       Op::kBestDeletion,
       {1, 5, 9, 20, 33, 43, 12}},
      {"shipped calc",
       &ShippedHistory(),
       {12, 300, 0, false},
       Op::kCalculate,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {"shipped calc ordered",
       &ShippedHistory(),
       {12, 300, 2, true},
       Op::kCalculate,
       {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
        32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43}},
      {"shipped past", &ShippedHistory(), {5, 200, 0, true}, Op::kPast, {}, nullptr, true},
      {"shipped best deletion",
       &ShippedHistory(),
       {10, 500, 0, false},
       Op::kBestDeletion,
       {2, 8, 15, 23, 31, 36, 42}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome fast = RunCase(c, ScoringPath::kFast);
    const Outcome replay = RunCase(c, ScoringPath::kReplay);
    ExpectSameText(fast.report, replay.report, "reports");
    // These checks don't end the test, so one run shows every field in which a case differs.
    EXPECT_EQ(fast.results, replay.results);
    EXPECT_EQ(fast.messages, replay.messages);
    EXPECT_EQ(fast.questions, replay.questions);
    ExpectSameText(fast.snapshot, replay.snapshot, "views");
    // Two empty outcomes would compare equal, so each case must also have produced something: rows
    // for a calculation, a report of some length for an analysis.
    if (c.op == Op::kCalculate) {
      EXPECT_FALSE(fast.results.empty());
    } else {
      EXPECT_GT(fast.report.size(), 400u);
    }
  }
}

}  // namespace
}  // namespace tallyroll
