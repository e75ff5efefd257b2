// その他 → 購入番号の当選確認...: the bought tickets of tickets.csv, which the user can add,
// change and delete, and what each won in the stored draws, graded again as the user types.
// A line of the file that is no ticket stays in the table as it stands, marked, so that a save
// never drops it unseen.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "app/tickets_view.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace tallyroll {

class DrawTable;

class TicketsWindow : public QDialog {
  Q_OBJECT

 public:
  TicketsWindow(std::string path, const DrawTable& draws, QWidget* parent = nullptr);

  QTableWidget* table() const { return table_; }
  QPlainTextEdit* results() const { return results_; }
  QLabel* status() const { return status_; }

  // Reads the rows; when every row is a ticket, writes the file atomically and shows the
  // results again. False, with the reason shown, when a row is refused or the write fails.
  // Results follow the rows as they are typed, saved or not.
  bool Save();
  void AddRow();
  void DeleteSelectedRows();

 protected:
  void reject() override;

 private:
  std::vector<TicketRow> Rows() const;
  void Load();
  // Grades the rows' tickets and marks the rows that are none.
  void ShowResults();

  std::string path_;
  const DrawTable& draws_;
  QTableWidget* table_;
  QPlainTextEdit* results_;
  QLabel* status_;
  bool dirty_ = false;
};

// Makes the menu command open this window over the main window.
void InstallTicketsWindow();

}  // namespace tallyroll
