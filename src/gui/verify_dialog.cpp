#include "gui/verify_dialog.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/front_end_windows.h"
#include "app/tallyroll_dlg.h"
#include "app/verify_command.h"
#include "files/file_names.h"
#include "gui/dialog_window.h"
#include "gui/guide_window.h"
#include "gui/open_windows.h"
#include "gui/verify_charts.h"
#include "platform/fileio.h"
#include "platform/text.h"
#include "res/menu_commands.h"
#include "verify/profit_chart.h"
#include "verify/verify_report.h"

namespace tallyroll {
namespace {

QString Text(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString PositionsText(PositionMask mask) {
  QStringList positions;
  for (int p : PositionsOfMask(mask)) positions << QString::number(p);
  return positions.isEmpty() ? QStringLiteral("なし") : positions.join(QLatin1Char(','));
}

// The size the saved and copied pictures have, whatever the window's size.
constexpr int kImageWidth = 800;
constexpr int kImageHeight = 500;

}  // namespace

VerifyDialog::VerifyDialog(const DrawTable& table, const VerifyParams& params, std::string log_path,
                           QWidget* parent)
    : QDialog(parent), table_(table), params_(params), log_path_(std::move(log_path)) {
  setWindowTitle(QStringLiteral("検証"));
  AddGuideShortcut(this, QStringLiteral("verify"));
  auto* layout = new QVBoxLayout(this);

  auto* form = new QFormLayout;
  method_ = new QComboBox(this);
  method_->addItem(QStringLiteral("選択の位置をそのまま使う"));
  method_->addItem(QStringLiteral("各回の前に最良選択分析で位置を選び直す"));
  method_->setCurrentIndex(params.method == VerifyMethod::kBest ? 1 : 0);
  method_->setToolTip(
      QStringLiteral("検証する回ごとに、その前の回までの抽選だけを使って位置を決めます"));
  auto* method_label = new QLabel(QStringLiteral("位置の決め方(&M)"), this);
  method_label->setBuddy(method_);
  form->addRow(method_label, method_);

  draws_ = new QSpinBox(this);
  const int most = std::max(1, table_.draw_count() - 1);
  draws_->setRange(1, most);
  draws_->setValue(std::min(params.test_draws, draws_->maximum()));
  draws_->setToolTip(QStringLiteral("最新の抽選から何回分を検証するか (1〜%1回)").arg(most));
  draws_range_ = new QLabel(QStringLiteral("(1〜%1回)").arg(most), this);
  auto* draws_row = new QHBoxLayout;
  draws_row->addWidget(draws_);
  draws_row->addWidget(draws_range_);
  draws_row->addStretch();
  auto* draws_label = new QLabel(QStringLiteral("検証する回数(&K)"), this);
  draws_label->setBuddy(draws_);
  form->addRow(draws_label, draws_row);
  form->addRow(QStringLiteral("条件"),
               new QLabel(QStringLiteral("選択 %1 / 対象の抽選回数 %2 / 個数計算範囲 %3 / "
                                         "数列の基準値 %4 / 順番変更 %5")
                              .arg(PositionsText(params.selection))
                              .arg(params.count)
                              .arg(params.width)
                              .arg(params.base)
                              .arg(params.order ? QStringLiteral("あり") : QStringLiteral("なし")),
                          this));
  layout->addLayout(form);

  auto* row = new QHBoxLayout;
  progress_ = new QProgressBar(this);
  progress_->setRange(0, draws_->value());
  progress_->setValue(0);
  row->addWidget(progress_, 1);
  run_ = new QPushButton(QStringLiteral("実行(&R)"), this);
  stop_ = new QPushButton(QStringLiteral("中止(&T)"), this);
  save_ = new QPushButton(QStringLiteral("保存(&S)..."), this);
  save_->setToolTip(QStringLiteral("グラフを PNG か SVG で、表を CSV で保存します"));
  copy_ = new QPushButton(QStringLiteral("コピー(&C)"), this);
  copy_->setToolTip(QStringLiteral("数値と表を文字で、表示中のグラフを画像でコピーします"));
  close_ = new QPushButton(QStringLiteral("閉じる(&X)"), this);
  stop_->setEnabled(false);
  save_->setEnabled(false);
  copy_->setEnabled(false);
  for (QPushButton* button : {run_, stop_, save_, copy_, close_}) {
    button->setAutoDefault(false);
    row->addWidget(button);
  }
  layout->addLayout(row);

  status_ = new QLabel(this);
  status_->setWordWrap(true);
  layout->addWidget(status_);

  // The figures above the charts; the user moves the split, and the figures scroll when the
  // window is too low for all of them.
  auto* split = new QSplitter(Qt::Vertical, this);
  auto* figures = new QScrollArea(split);
  figures->setWidgetResizable(true);
  figures->setFrameShape(QFrame::NoFrame);
  summary_ = new QLabel(figures);
  summary_->setWordWrap(true);
  summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  figures->setWidget(summary_);
  split->addWidget(figures);

  tabs_ = new QTabWidget(split);
  profit_chart_ = new ProfitChartWidget(tabs_);
  frequency_chart_ = new FrequencyChartWidget(tabs_);
  frequency_chart_->SetFrequency(NumberFrequencyOf(table_, params.width));
  tabs_->addTab(profit_chart_, QStringLiteral("累計収支"));
  tabs_->addTab(frequency_chart_, QStringLiteral("数字の出現回数"));
  split->addWidget(tabs_);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  layout->addWidget(split, 1);

  connect(run_, &QPushButton::clicked, this, &VerifyDialog::Start);
  connect(stop_, &QPushButton::clicked, this, &VerifyDialog::Stop);
  connect(save_, &QPushButton::clicked, this, &VerifyDialog::Save);
  connect(copy_, &QPushButton::clicked, this, &VerifyDialog::Copy);
  connect(close_, &QPushButton::clicked, this, &VerifyDialog::reject);
  resize(820, 620);
}

VerifyDialog::~VerifyDialog() {
  stop_requested_ = true;
  JoinWorker();
}

void VerifyDialog::JoinWorker() {
  if (worker_.joinable()) worker_.join();
}

void VerifyDialog::ShowRefusal(const QString& text) {
  // Nothing of an earlier run stays beside the refusal.
  result_.reset();
  runs_.reset();
  profit_chart_->SetResult(VerifyResult{});
  progress_->setValue(0);
  save_->setEnabled(false);
  copy_->setEnabled(false);
  status_->clear();
  summary_->setText(text);
}

void VerifyDialog::Start() {
  if (running()) return;
  VerifyParams params = params_;
  params.method = method_->currentIndex() == 1 ? VerifyMethod::kBest : VerifyMethod::kFixed;
  params.test_draws = draws_->value();
  if (const std::string problem = CheckVerifyParams(table_, params, VerifyLanguage::kJapanese);
      !problem.empty()) {
    ShowRefusal(Text(problem));
    return;
  }
  stop_requested_ = false;
  run_->setEnabled(false);
  method_->setEnabled(false);
  draws_->setEnabled(false);
  save_->setEnabled(false);
  copy_->setEnabled(false);
  stop_->setEnabled(true);
  progress_->setRange(0, params.test_draws);
  progress_->setValue(0);
  status_->clear();
  summary_->setText(QStringLiteral("検証中..."));
  worker_ = std::thread([this, params] {
    const VerifyResult result = RunVerification(
        table_, params,
        [this](int done, int) {
          QMetaObject::invokeMethod(
              this, [this, done] { progress_->setValue(done); }, Qt::QueuedConnection);
          return !stop_requested_.load();
        },
        [this] { return stop_requested_.load(); });
    QMetaObject::invokeMethod(
        this, [this, result] { Finished(result); }, Qt::QueuedConnection);
  });
}

void VerifyDialog::Stop() {
  stop_requested_ = true;
}

void VerifyDialog::Finished(const VerifyResult& result) {
  JoinWorker();
  result_ = result;
  saved_ = false;
  runs_.reset();
  if (!log_path_.empty() && !result.steps.empty()) {
    runs_ = RecordVerification(log_path_, HistoryKey(table_), result);
    if (!runs_->logged) {
      status_->setText(Text("検証の記録を書き込めませんでした (" + log_path_ + ")"));
    }
  }
  ShowSummary();
  profit_chart_->SetResult(result);
  run_->setEnabled(true);
  method_->setEnabled(true);
  draws_->setEnabled(true);
  stop_->setEnabled(false);
  save_->setEnabled(!result.steps.empty());
  copy_->setEnabled(!result.steps.empty());
}

void VerifyDialog::ShowSummary() {
  const VerifyRuns* runs = runs_ ? &*runs_ : nullptr;
  QString html = QStringLiteral("<table cellspacing=\"2\">");
  for (const SummaryRow& row : SummaryRows(*result_, runs)) {
    html += QStringLiteral(
                "<tr><td><b>%1</b></td><td>%2</td><td><small><font color=\"#505050\">%3</font>"
                "</small></td></tr>")
                .arg(Text(row.label).toHtmlEscaped(), Text(row.value).toHtmlEscaped(),
                     Text(row.meaning).toHtmlEscaped());
  }
  html += QStringLiteral("</table>");
  summary_->setText(html);
}

QImage VerifyDialog::ChartImage() const {
  QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  // A chart of its own, painted for the picture's size rather than the window's.
  std::unique_ptr<QWidget> chart;
  if (tabs_->currentWidget() == frequency_chart_) {
    auto frequency = std::make_unique<FrequencyChartWidget>();
    frequency->SetFrequency(NumberFrequencyOf(table_, params_.width));
    chart = std::move(frequency);
  } else {
    auto profit = std::make_unique<ProfitChartWidget>();
    if (result_) profit->SetResult(*result_);
    chart = std::move(profit);
  }
  chart->resize(kImageWidth, kImageHeight);
  QPainter painter(&image);
  chart->render(&painter);
  return image;
}

bool VerifyDialog::SaveTo(const QString& path) {
  if (!result_) {
    status_->setText(QStringLiteral("保存する結果がありません"));
    return false;
  }
  const QString suffix = QFileInfo(path).suffix().toLower();
  const std::string name = path.toStdString();
  bool written = false;
  if (suffix == QStringLiteral("png")) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    written = ChartImage().save(&buffer, "PNG") &&
              WriteFileAtomically(name, std::string_view(bytes.constData(),
                                                         static_cast<std::size_t>(bytes.size())));
  } else if (suffix == QStringLiteral("svg")) {
    written = WriteSvgFile(name, *result_);
  } else if (suffix == QStringLiteral("csv")) {
    written = WriteCsvFile(name, *result_);
  } else {
    status_->setText(
        QStringLiteral("名前の末尾は .png、.svg か .csv にしてください: %1").arg(path));
    return false;
  }
  if (!written) {
    status_->setText(QStringLiteral("保存できませんでした (%1)").arg(path));
    return false;
  }
  saved_ = true;
  status_->setText(QStringLiteral("保存しました (%1)").arg(path));
  return true;
}

void VerifyDialog::Save() {
  if (!result_) return;
  QString filter;
  QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("検証の結果を保存"), QString(),
      QStringLiteral("グラフ PNG (*.png);;グラフ SVG (*.svg);;表 CSV (*.csv)"), &filter);
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) {
    path += filter.contains(QStringLiteral("svg"))   ? QStringLiteral(".svg")
            : filter.contains(QStringLiteral("csv")) ? QStringLiteral(".csv")
                                                     : QStringLiteral(".png");
  }
  SaveTo(path);
}

void VerifyDialog::Copy() {
  if (!result_) return;
  const VerifyRuns* runs = runs_ ? &*runs_ : nullptr;
  auto* data = new QMimeData;
  data->setText(Text(SummaryText(*result_, runs) + "\n" + CsvText(*result_)));
  data->setImageData(ChartImage());
  QApplication::clipboard()->setMimeData(data);
  status_->setText(QStringLiteral("数値と表、グラフをコピーしました"));
}

void VerifyDialog::reject() {
  if (running()) {
    // Esc stops the run; what it has done is shown and kept.
    Stop();
    return;
  }
  if (result_ && !saved_) {
    const auto answer =
        QMessageBox::question(this, windowTitle(),
                              QStringLiteral("検証の結果を保存していません。閉じると結果は"
                                             "失われます。閉じますか?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
  }
  QDialog::reject();
}

void InstallVerifyWindow() {
  SetFrontEndWindow(kCmdVerify, [](CTallyrollDlg& main) {
    SyncOpenWindows();
    VerifyDialog dialog(main.draws(), CurrentVerifyParams(main),
                        WorkFolder() + "/" + kVerifyLogName, ActiveWindow());
    dialog.exec();
  });
}

}  // namespace tallyroll
