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
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "res/menu_commands.h"
#include "tickets/ticket_check.h"
#include "tickets/ticket_file.h"

namespace tallyroll {
namespace {

QString ToQt(const std::string& text) {
  return QString::fromStdString(text);
}

enum Column { kNumbers = 0, kFirst = 1, kLast = 2 };

}  // namespace

TicketsWindow::TicketsWindow(std::string path, const DrawTable& draws, QWidget* parent)
    : QDialog(parent), path_(std::move(path)), draws_(draws) {
  setWindowTitle(QStringLiteral("購入番号の当選確認"));
  AddGuideShortcut(this, QStringLiteral("tickets"));
  table_ = new QTableWidget(0, 3, this);
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("数字 (6個)"), QStringLiteral("最初の回"), QStringLiteral("最後の回")});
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
  Load();
}

void TicketsWindow::Load() {
  table_->setRowCount(0);
  TicketFileResult read;
  read.ok = true;
  if (FileExists(path_)) {
    read = ReadTicketFile(path_);
  }
  {
    const QSignalBlocker block(table_);
    for (const TicketFileLine& line : read.lines) {
      const int row = table_->rowCount();
      table_->insertRow(row);
      // A bad line is shown as it stands, to be mended.
      const Ticket t = line.ticket.value_or(Ticket{});
      const bool good = line.ticket.has_value();
      table_->setItem(row, kNumbers,
                      new QTableWidgetItem(ToQt(good ? TicketLine({t.numbers, 0, 0}) : line.text)));
      table_->setItem(
          row, kFirst,
          new QTableWidgetItem(t.HasDraws() ? QString::number(t.first_draw) : QString()));
      table_->setItem(
          row, kLast,
          new QTableWidgetItem(t.HasDraws() ? QString::number(t.last_draw) : QString()));
    }
  }
  dirty_ = false;
  ShowResults();
  if (!read.ok) {
    status_->setText(ToQt(read.message));
  } else if (read.HasBadLines()) {
    status_->setText(ToQt(std::string(kTicketFileName) +
                          " の読めない行 (赤): 他の行は確認しました\n" + read.BadLinesText()));
  }
}

TicketsWindow::Rows TicketsWindow::ReadRows() const {
  Rows rows;
  rows.bad.assign(static_cast<std::size_t>(table_->rowCount()), false);
  for (int row = 0; row < table_->rowCount(); ++row) {
    auto cell = [&](int column) {
      QTableWidgetItem* item = table_->item(row, column);
      return item ? item->text().trimmed().toStdString() : std::string();
    };
    if (cell(kNumbers).empty() && cell(kFirst).empty() && cell(kLast).empty()) continue;
    std::string line = cell(kNumbers);
    if (!cell(kFirst).empty() || !cell(kLast).empty()) {
      const std::string first = cell(kFirst).empty() ? cell(kLast) : cell(kFirst);
      const std::string last = cell(kLast).empty() ? cell(kFirst) : cell(kLast);
      line += "," + first + "," + last;
    }
    std::string reason;
    if (std::optional<Ticket> ticket = ParseTicketLine(line, reason)) {
      rows.tickets.push_back(*ticket);
    } else {
      if (!rows.problems.empty()) rows.problems += "\n";
      rows.problems += Format("%d 行目: ", row + 1) + reason;
      if (rows.first_bad < 0) rows.first_bad = row;
      rows.bad[static_cast<std::size_t>(row)] = true;
    }
  }
  return rows;
}

void TicketsWindow::ShowResults() {
  const Rows rows = ReadRows();
  {
    // Marking the rows must not count as an edit.
    const QSignalBlocker block(table_);
    for (int row = 0; row < table_->rowCount(); ++row) {
      const bool bad = rows.bad[static_cast<std::size_t>(row)];
      for (int column = kNumbers; column <= kLast; ++column) {
        if (QTableWidgetItem* item = table_->item(row, column)) {
          item->setBackground(bad ? QBrush(QColor(0xff, 0xd8, 0xd8)) : QBrush());
        }
      }
    }
  }
  const TicketCheck check = CheckTickets(rows.tickets, draws_);
  QString text;
  for (const TicketResult& r : check.results) text += ToQt(ResultLine(r)) + "\n";
  text += ToQt(TotalLine(check));
  results_->setPlainText(text);
  status_->setText(ToQt(rows.problems));
}

bool TicketsWindow::Save() {
  const Rows rows = ReadRows();
  if (rows.first_bad >= 0) {
    status_->setText(ToQt(rows.problems));
    table_->selectRow(rows.first_bad);
    return false;
  }
  if (!WriteTicketFile(path_, rows.tickets)) {
    status_->setText(ToQt("保存できませんでした (" + path_ + ")" + WriteRefusalNote(path_)));
    return false;
  }
  Load();
  status_->setText(QStringLiteral("保存しました (%1 枚)").arg(rows.tickets.size()));
  return true;
}

void TicketsWindow::AddRow() {
  const int row = table_->rowCount();
  table_->insertRow(row);
  for (int column = kNumbers; column <= kLast; ++column) {
    table_->setItem(row, column, new QTableWidgetItem);
  }
  table_->setCurrentCell(row, kNumbers);
  table_->editItem(table_->item(row, kNumbers));
  dirty_ = true;
}

void TicketsWindow::DeleteSelectedRows() {
  QList<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows << index.row();
  if (rows.isEmpty() && table_->currentRow() >= 0) rows << table_->currentRow();
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  for (int row : rows) table_->removeRow(row);
  dirty_ = dirty_ || !rows.isEmpty();
  ShowResults();
}

void TicketsWindow::reject() {
  if (dirty_) {
    const auto answer = QMessageBox::question(
        this, windowTitle(), QStringLiteral("変更を保存しますか?"),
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
