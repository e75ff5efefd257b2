#include "gui/verify_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/command_ids.h"
#include "app/front_end_windows.h"
#include "app/tallyroll_dlg.h"
#include "app/verify_command.h"
#include "gui/dialog_window.h"
#include "gui/open_windows.h"
#include "gui/verify_charts.h"
#include "platform/text.h"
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

}  // namespace

VerifyDialog::VerifyDialog(const DrawTable& table, const VerifyParams& params, QWidget* parent)
    : QDialog(parent), table_(table), params_(params) {
  setWindowTitle(QStringLiteral("検証"));
  auto* layout = new QVBoxLayout(this);

  auto* form = new QFormLayout;
  method_ = new QComboBox(this);
  method_->addItem(QStringLiteral("選択のまま (fixed)"));
  method_->addItem(QStringLiteral("最良選択分析 (best)"));
  method_->setCurrentIndex(params.method == VerifyMethod::kBest ? 1 : 0);
  form->addRow(QStringLiteral("方法(&M)"), method_);
  draws_ = new QSpinBox(this);
  draws_->setRange(1, std::max(1, table_.draw_count() - 1));
  draws_->setValue(std::min(params.test_draws, draws_->maximum()));
  form->addRow(QStringLiteral("検証回数 K(&K)"), draws_);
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
  stop_ = new QPushButton(QStringLiteral("中止(&S)"), this);
  close_ = new QPushButton(QStringLiteral("閉じる(&C)"), this);
  stop_->setEnabled(false);
  row->addWidget(run_);
  row->addWidget(stop_);
  row->addWidget(close_);
  layout->addLayout(row);

  summary_ = new QLabel(this);
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(summary_);

  tabs_ = new QTabWidget(this);
  profit_chart_ = new ProfitChartWidget(tabs_);
  frequency_chart_ = new FrequencyChartWidget(tabs_);
  frequency_chart_->SetFrequency(NumberFrequencyOf(table_, params.width));
  tabs_->addTab(profit_chart_, QStringLiteral("累計収支"));
  tabs_->addTab(frequency_chart_, QStringLiteral("数字の出現回数"));
  layout->addWidget(tabs_, 1);

  connect(run_, &QPushButton::clicked, this, &VerifyDialog::Start);
  connect(stop_, &QPushButton::clicked, this, &VerifyDialog::Stop);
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

void VerifyDialog::Start() {
  if (running()) return;
  VerifyParams params = params_;
  params.method = method_->currentIndex() == 1 ? VerifyMethod::kBest : VerifyMethod::kFixed;
  params.test_draws = draws_->value();
  if (const std::string problem = CheckVerifyParams(table_, params, VerifyLanguage::kJapanese);
      !problem.empty()) {
    summary_->setText(Text(problem));
    return;
  }
  stop_requested_ = false;
  run_->setEnabled(false);
  method_->setEnabled(false);
  draws_->setEnabled(false);
  stop_->setEnabled(true);
  progress_->setRange(0, params.test_draws);
  progress_->setValue(0);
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
  summary_->setText(Text(SummarySentence(result)));
  profit_chart_->SetResult(result);
  run_->setEnabled(true);
  method_->setEnabled(true);
  draws_->setEnabled(true);
  stop_->setEnabled(false);
}

void VerifyDialog::reject() {
  // A running verification stops first; what it has done is not needed any more.
  stop_requested_ = true;
  JoinWorker();
  QDialog::reject();
}

void InstallVerifyWindow() {
  SetFrontEndWindow(kCmdVerify, [](CTallyrollDlg& main) {
    SyncOpenWindows();
    VerifyDialog dialog(main.draws(), CurrentVerifyParams(main), ActiveWindow());
    dialog.exec();
  });
}

}  // namespace tallyroll
