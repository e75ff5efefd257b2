/*
 * Builds the main dialog, its pages, the views and the analyses around one shared prompter, and
 * offers helpers that put them into a chosen state. The constructor attaches and binds everything
 * before it enters settings and loads the history. Snapshot flattens the resulting state into
 * text, so two states can be compared as strings.
 */
#include "analysis_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/fileio.h"
#include "platform/text.h"
#include "res/templates.h"
#include "views/control_ids.h"

namespace tallyroll {

// Members are constructed in the header's declaration order, so prompter and flags exist before
// main and views take them.
MainWindow::MainWindow(const DrawTable& table, Settings s, ScoringPath path)
    : main(MainTemplate(), prompter),
      views(main, flags),
      sequence(prompter, views),
      combination(prompter, views),
      deletion(prompter),
      batch(BatchPageTemplate(), prompter),
      analyses(views) {
  views.AttachPages(sequence, combination, deletion, &batch);
  views.Bind();
  analyses.Bind();
  analyses.set_scoring_path(path);
  for (const Dialog::Child& page : main.children()) page.dialog->Initialize();
  views.FillPositionList(std::vector<int>(43, 0));
  // Settings are entered as control text, before the history is loaded.
  main.Edit(ids::kCountEdit).SetText(std::to_string(s.count));
  main.Edit(ids::kRangeEdit).SetText(std::to_string(s.range));
  main.Edit(ids::kBaseEdit).SetText(std::to_string(s.base));
  main.Check(ids::kOrderCheck).SetCheck(s.order ? 1 : 0);
  views.OnHistoryLoaded(table);
  views.ShowNewestDraw();
  views.UpdateDependentControls();
}

void MainWindow::ChoosePositions(const std::vector<int>& positions) {
  std::vector<int> rows;
  // List rows count from 0: position 43 is row 42.
  for (int p : positions) rows.push_back(p - 1);
  main.UserSelect(ids::kPositionList, rows);
}

void MainWindow::ShowPage(int tab_index) {
  main.UserSelectTab(ids::kMainTab, tab_index);
}

void MainWindow::StrikeOut(const std::vector<int>& numbers) {
  // Only sets checks, so numbers struck out by an earlier call stay struck out.
  for (int n : numbers) deletion.Check(DeletionPageDialog::NumberButtonId(n)).SetCheck(1);
  deletion.SetCondition(1);
}

void MainWindow::ChoosePattern(int k, const std::vector<int>& positions) {
  std::vector<int> rows;
  for (int p : positions) rows.push_back(p - 1);
  // k must be 1 to 7, since k - 1 indexes the array unchecked.
  combination.UserSelect(ids::kSequenceLists[k - 1], rows);
}

std::string MainWindow::Snapshot() const {
  std::ostringstream out;
  // The page classes differ, so the casts give the braced list a single element type.
  for (const Dialog* d :
       {static_cast<const Dialog*>(&main), static_cast<const Dialog*>(&sequence),
        static_cast<const Dialog*>(&combination), static_cast<const Dialog*>(&deletion), &batch}) {
    out << "== " << d->template_id() << (d->shown() ? " shown" : "")
        << (d->window_enabled() ? "" : " disabled") << "\n";
    for (const auto& c : d->controls()) {
      out << c->id() << " '" << c->text() << "'" << (c->enabled() ? "" : " off")
          << (c->visible() ? "" : " hidden");
      if (auto* check = dynamic_cast<const CheckControl*>(c.get()))
        out << " check=" << check->check();
      if (auto* spin = dynamic_cast<const SpinControl*>(c.get())) out << " pos=" << spin->pos();
      if (auto* list = dynamic_cast<const ListBoxControl*>(c.get())) {
        out << " cur=" << list->cur_sel();
        // Each row goes on its own line, with + marking a selected one.
        for (int i = 0; i < list->count(); ++i) {
          out << "\n  " << (list->IsSelected(i) ? "+" : " ") << list->item(i);
        }
      }
      out << "\n";
    }
  }
  // The session's window is added so that a change no control displays still alters the snapshot.
  const auto& w = views.session().window();
  out << "window " << w.start << " " << w.end << " " << w.base << " " << w.target << " " << w.width
      << " " << w.target_count << "\n";
  return out.str();
}

}  // namespace tallyroll
