/*
 * Edits a ticket file in a table that itself holds the working copy: Load fills it, Rows reads it
 * back as text, and both grading and saving start from that text. A changed cell sets dirty_ and
 * grades again at once, while Load and ShowResults block the table's signals as they write cells.
 * A successful Save loads the file again, which clears dirty_; reject asks about unsaved rows
 * while dirty_ is set.
 */
#include "gui/tickets_window.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/front_end_windows.h"
#include "app/tallyroll_dlg.h"
#include "gui/dialog_window.h"
#include "gui/gui_fonts.h"
#include "gui/guide_window.h"
#include "gui/open_windows.h"
#include "platform/paths.h"
#include "res/menu_commands.h"
#include "tickets/ticket_file.h"

namespace tallyroll {
namespace {

QString ToQt(const std::string& text) {
  return QString::fromStdString(text);
}

// The loops from kNumbers to kLast need these values to be consecutive, in the order of the
// heading labels.
enum Column { kNumbers = 0, kFirst = 1, kLast = 2 };

}  // namespace

TicketsWindow::TicketsWindow(std::string path, const DrawTable& draws, QWidget* parent)
    : QDialog(parent), path_(std::move(path)), draws_(draws) {
  setWindowTitle(ToQt(kTicketsTitle));
  AddGuideShortcut(this, QStringLiteral("tickets"));
  table_ = new QTableWidget(0, 3, this);
  table_->setHorizontalHeaderLabels(
      {ToQt(kTicketsNumbersHeading), ToQt(kTicketsFirstHeading), ToQt(kTicketsLastHeading)});
  table_->horizontalHeader()->setSectionResizeMode(kNumbers, QHeaderView::Stretch);
  table_->setToolTip(
      QStringLiteral("購入した数字6個と、購入した最初と最後の回 (空欄なら最新の回)。"
                     "ダブルクリックで編集します"));
  results_ = new QPlainTextEdit(this);
  results_->setReadOnly(true);
  results_->setFont(MonospaceFont(14));
  status_ = new QLabel(this);
  status_->setWordWrap(true);

  auto* add = new QPushButton(QStringLiteral("追加(&A)"), this);
  add->setToolTip(QStringLiteral("購入番号の行を追加します"));
  auto* remove = new QPushButton(QStringLiteral("削除(&D)"), this);
  remove->setToolTip(QStringLiteral("選択した行を削除します"));
  auto* save = new QPushButton(QStringLiteral("保存(&S)"), this);
  save->setToolTip(QStringLiteral("tickets.csv に保存し、当選を確認し直します"));
  auto* close = new QPushButton(QStringLiteral("閉じる"), this);
  connect(add, &QPushButton::clicked, this, &TicketsWindow::AddRow);
  connect(remove, &QPushButton::clicked, this, &TicketsWindow::DeleteSelectedRows);
  connect(save, &QPushButton::clicked, this, [this] { Save(); });
  connect(close, &QPushButton::clicked, this, &TicketsWindow::reject);
  // For typed text this comes when the cell's editor commits, not at each key.
  connect(table_, &QTableWidget::itemChanged, this, [this] {
    dirty_ = true;
    ShowResults();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_, 2);
  layout->addLayout(buttons);
  layout->addWidget(results_, 3);
  layout->addWidget(status_);
  resize(640, 560);
  // Last, because Load writes to the table, results_ and status_, which must exist by then.
  Load();
}

void TicketsWindow::Load() {
  table_->setRowCount(0);
  const TicketRowsLoaded loaded = LoadTicketRows(path_);
  {
    // Without the block each setItem would grade again, on rows whose later cells are still
    // missing. The block ends before ShowResults grades the full table once.
    const QSignalBlocker block(table_);
    for (const TicketRow& line : loaded.rows) {
      const int row = table_->rowCount();
      table_->insertRow(row);
      table_->setItem(row, kNumbers, new QTableWidgetItem(ToQt(line.numbers)));
      table_->setItem(row, kFirst, new QTableWidgetItem(ToQt(line.first)));
      table_->setItem(row, kLast, new QTableWidgetItem(ToQt(line.last)));
    }
  }
  dirty_ = false;
  ShowResults();
  // After ShowResults, which overwrites status_ with the problems of the rows.
  if (!loaded.status.empty()) status_->setText(ToQt(loaded.status));
}

// Gives one entry for each table row, blank ones included, so that an index into the result is
// also a table row. ShowResults and Save rely on that to mark and select rows.
std::vector<TicketRow> TicketsWindow::Rows() const {
  std::vector<TicketRow> rows;
  for (int row = 0; row < table_->rowCount(); ++row) {
    auto cell = [&](int column) {
      QTableWidgetItem* item = table_->item(row, column);
      return item ? item->text().trimmed().toStdString() : std::string();
    };
    rows.push_back({cell(kNumbers), cell(kFirst), cell(kLast)});
  }
  return rows;
}

void TicketsWindow::ShowResults() {
  const TicketRowsRead rows = ReadTicketRows(Rows());
  {
    // Marking the rows must not count as an edit.
    const QSignalBlocker block(table_);
    for (int row = 0; row < table_->rowCount(); ++row) {
      const bool bad = rows.bad[static_cast<std::size_t>(row)];
      for (int column = kNumbers; column <= kLast; ++column) {
        if (QTableWidgetItem* item = table_->item(row, column)) {
          // Setting a background emits itemChanged too; unblocked, it would call ShowResults again
          // from inside this loop.
          item->setBackground(bad ? QBrush(QColor(0xff, 0xd8, 0xd8)) : QBrush());
        }
      }
    }
  }
  results_->setPlainText(ToQt(TicketResultsText(rows.tickets, draws_)));
  status_->setText(ToQt(rows.problems));
}

bool TicketsWindow::Save() {
  const TicketRowsSaved saved = SaveTicketRows(path_, Rows());
  if (saved.first_bad >= 0) table_->selectRow(saved.first_bad);
  // Only a written file is loaded again; after a refusal the typed rows and dirty_ stay. The
  // status is set afterwards because Load replaces it.
  if (saved.saved) Load();
  status_->setText(ToQt(saved.status));
  return saved.saved;
}

void TicketsWindow::AddRow() {
  const int row = table_->rowCount();
  table_->insertRow(row);
  for (int column = kNumbers; column <= kLast; ++column) {
    table_->setItem(row, column, new QTableWidgetItem);
  }
  table_->setCurrentCell(row, kNumbers);
  // editItem needs an existing item, which the loop above has made.
  table_->editItem(table_->item(row, kNumbers));
  dirty_ = true;
}

void TicketsWindow::DeleteSelectedRows() {
  QList<int> rows;
  // selectedRows lists only rows selected in full, so with a single cell selected the current row
  // is taken instead.
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows << index.row();
  if (rows.isEmpty() && table_->currentRow() >= 0) rows << table_->currentRow();
  // From the bottom up, since a removal shifts the rows below it: of rows 1 and 3, removing 1
  // first would turn 3 into 2.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  for (int row : rows) table_->removeRow(row);
  // Removing rows changes no item, so itemChanged does not do this work.
  dirty_ = dirty_ || !rows.isEmpty();
  ShowResults();
}

// The close button, Esc and the title bar all end here. No drops the edits, Cancel keeps the
// window, and Yes closes it only if the save succeeded.
void TicketsWindow::reject() {
  if (dirty_) {
    const auto answer = QMessageBox::question(
        this, windowTitle(), ToQt(kTicketsCloseQuestion),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel) return;
    if (answer == QMessageBox::Yes && !Save()) return;
  }
  QDialog::reject();
}

void InstallTicketsWindow() {
  SetFrontEndWindow(kCmdCheckTickets, [](CTallyrollDlg& main) {
    TicketsWindow window(ProgramFolder() + kTicketFileName, main.draws(), ActiveWindow());
    window.exec();
  });
}

}  // namespace tallyroll
