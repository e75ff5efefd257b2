// The main dialog with its pages, the views and the analyses, put together as the application
// does, in a fresh temporary home whose work folder receives the reports.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analyses/analyses.h"
#include "pages/combination_page.h"
#include "pages/deletion_page.h"
#include "pages/sequence_page.h"
#include "platform/dialog.h"
#include "store/draw_table.h"
#include "support/recording_prompter.h"
#include "support/report_files.h"
#include "views/main_views.h"
#include "views/run_flags.h"

namespace tallyroll {

struct Settings {
  int count = 10;  // 対象の抽選回数
  int range = 50;  // 個数計算範囲
  int base = 0;    // 数列の基準値
  bool order = false;
};

class MainWindow {
 public:
  MainWindow(const DrawTable& table, Settings settings, ScoringPath path);

  void ChoosePositions(const std::vector<int>& positions);
  void ShowPage(int tab_index);  // 0 sequences, 1 組合せ予想, 2 予想, 3 削除数字
  // Strikes out these numbers on the 削除数字 page with the condition 適応.
  void StrikeOut(const std::vector<int>& numbers);
  // Selects these rows (positions 1..43) in pattern list k (1..7) of the 組合せ予想 page.
  void ChoosePattern(int k, const std::vector<int>& positions);
  void Click(int id) { main.Notify(id, Notification::kClicked); }
  void Menu(int command) { main.Command(command); }

  std::vector<std::string> Items(int id) const { return main.List(id).items(); }
  std::vector<int> Positions() const { return views.GetPositionSelection(); }
  // Every control of the main dialog and its pages: text, state, items and selections.
  std::string Snapshot() const;

  RecordingPrompter prompter;
  RunFlags flags;
  Dialog main;
  MainViews views;
  SequencePageDialog sequence;
  CombinationPageDialog combination;
  DeletionPageDialog deletion;
  Dialog batch;
  Analyses analyses;
};

}  // namespace tallyroll
