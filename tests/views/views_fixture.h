// The main dialog with its four pages, put together as the application does, over a real draw
// table: the shipped history or a small one made by the test.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "pages/combination_page.h"
#include "pages/deletion_page.h"
#include "pages/sequence_page.h"
#include "platform/dialog.h"
#include "platform/text.h"
#include "res/templates.h"
#include "store/draw_record.h"
#include "store/draw_rows.h"
#include "store/history_csv.h"
#include "store/loaded_archive.h"
#include "support/recording_prompter.h"
#include "views/control_ids.h"
#include "views/main_views.h"
#include "views/run_flags.h"

namespace tallyroll::test {

// The shipped history, read once.
inline const DrawTable& ShippedHistory() {
  static const LoadedArchive archive = [] {
    std::string path = std::string(TALLYROLL_SOURCE_DIR) + "/data/loto6-history.csv";
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char buffer[65536];
      std::size_t got;
      while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
      std::fclose(f);
    }
    HistoryCsvRows rows = ParseHistoryCsv(text, path);
    if (!rows.ok) throw std::runtime_error(rows.message);
    return BuildArchive(rows.records);
  }();
  return archive.table;
}

// A draw with six main numbers (any order) and a bonus; prizes 1000 * (6 - grade) yen.
inline DrawRecord Draw(int number, std::array<int, 6> mains, int bonus) {
  DrawRecord r;
  r.number = number;
  r.date = DrawDateOf(2001 + number / 300, 1 + (number / 28) % 12, 1 + number % 28);
  r.main = mains;
  r.bonus = bonus;
  r.prize = {5000.0, 4000.0, 3000.0, 2000.0, 1000.0};
  r.units = {1, 2, 3, 4, 5};
  return WithSortedNumbers(r);
}

inline DrawTable TableOf(const std::vector<DrawRecord>& records) {
  return BuildArchive(records).table;
}

struct Parameters {
  std::string count = "10";  // 対象の抽選回数
  std::string range = "50";  // 個数計算範囲
  std::string prev = "0";    // 数列の基準値
};

class MainWindow {
 public:
  explicit MainWindow(const DrawTable& table, Parameters p = {}, const std::string& ini = "")
      : main(MainTemplate(), prompter),
        views(main, flags),
        sequence(prompter, views),
        combination(prompter, views),
        deletion(prompter),
        batch(BatchPageTemplate(), prompter) {
    views.AttachPages(sequence, combination, deletion, &batch);
    views.Bind();
    if (!ini.empty()) {
      deletion.LoadSettings(ini);
      combination.LoadSettings(ini);
    }
    for (const Dialog::Child& page : main.children()) page.dialog->Initialize();
    std::vector<int> none(43, 0);
    views.FillPositionList(none);
    main.Edit(ids::kCountEdit).SetText(p.count);
    main.Edit(ids::kRangeEdit).SetText(p.range);
    main.Edit(ids::kBaseEdit).SetText(p.prev);
    views.OnHistoryLoaded(table);
    main.Spin(ids::kCountSpin).SetPos(LeadingInt(p.count));
    main.Spin(ids::kBaseSpin).SetPos(LeadingInt(p.prev));
    main.Spin(ids::kRangeSpin).SetPos(LeadingInt(p.range));
    views.ShowNewestDraw();
    views.UpdateDependentControls();
  }

  void Click(int id) { main.Notify(id, Notification::kClicked); }
  // Shows the window ending at draw `end` (target end + 1), as 回 does.
  void ShowWindowEnding(int end) {
    main.Button(ids::kTargetDrawButton).SetText(std::to_string(end + 1));
    Click(ids::kShowAgainButton);
  }
  // The user selects these positions in the 選択 list.
  void ChoosePositions(std::vector<int> positions) {
    views.SetPositionSelection(positions);
    main.Notify(ids::kPositionList, Notification::kSelChange);
  }
  ListBoxControl& SequenceList(int k) { return sequence.List(ids::kSequenceLists[k - 1]); }
  int target() const { return main.Button(ids::kTargetDrawButton).IntValue(); }

  RecordingPrompter prompter;
  RunFlags flags;
  Dialog main;
  MainViews views;
  SequencePageDialog sequence;
  CombinationPageDialog combination;
  DeletionPageDialog deletion;
  Dialog batch;
};

// A list in the dump format: "[template/id]", then one line per item, "+" when selected.
inline std::string DumpList(const Dialog& dialog, int id) {
  const ListBoxControl& list = dialog.List(id);
  std::string out = "[" + std::to_string(dialog.template_id()) + "/" + std::to_string(id) + "]\n";
  for (int i = 0; i < list.count(); ++i) {
    out += (list.IsSelected(i) ? "+" : " ") + list.item(i) + "\n";
  }
  return out;
}

inline std::vector<std::string> Items(const ListBoxControl& list) {
  return list.items();
}

}  // namespace tallyroll::test
