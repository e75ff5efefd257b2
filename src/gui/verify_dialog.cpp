/*
 * Runs a verification on a worker thread and shows, saves and copies its result, while view_
 * supplies the texts, limits and stored result. Start locks the inputs and starts the thread; the
 * worker touches no widget itself but posts progress and the final result to the GUI thread. There
 * Finished joins the thread, hands the result to view_ and unlocks the controls. stop_requested_
 * is how the GUI asks the worker to end early, and closing the dialog during a run does no more
 * than that.
 */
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
#include "res/menu_commands.h"

namespace tallyroll {
namespace {

QString Text(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

VerifyDialog::VerifyDialog(const DrawTable& table, const VerifyParams& params, std::string log_path,
                           QWidget* parent)
    : QDialog(parent), view_(table, params, std::move(log_path)) {
  setWindowTitle(Text(kVerifyTitle));
  AddGuideShortcut(this, QStringLiteral("verify"));
  auto* layout = new QVBoxLayout(this);

  auto* form = new QFormLayout;
  method_ = new QComboBox(this);
  for (const std::string& label : VerifyView::MethodLabels()) method_->addItem(Text(label));
  method_->setCurrentIndex(view_.InitialMethod());
  method_->setToolTip(Text(VerifyView::MethodToolTip()));
  auto* method_label = new QLabel(QStringLiteral("位置の決め方(&M)"), this);
  method_label->setBuddy(method_);
  form->addRow(method_label, method_);

  draws_ = new QSpinBox(this);
  // The range comes before the value, because setValue cuts to the current range: under a spin
  // box's default maximum of 99, a value of 200 would become 99.
  draws_->setRange(1, view_.MostDraws());
  draws_->setValue(view_.InitialDraws());
  draws_->setToolTip(Text(view_.DrawsToolTip()));
  draws_range_ = new QLabel(Text(view_.DrawsRangeText()), this);
  auto* draws_row = new QHBoxLayout;
  draws_row->addWidget(draws_);
  draws_row->addWidget(draws_range_);
  draws_row->addStretch();
  auto* draws_label = new QLabel(QStringLiteral("検証する回数(&K)"), this);
  draws_label->setBuddy(draws_);
  form->addRow(draws_label, draws_row);
  form->addRow(QStringLiteral("条件"), new QLabel(Text(view_.ConditionsText()), this));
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
    // Push buttons in a QDialog are auto-default, so Enter in the spin box would otherwise press
    // one of them.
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
  // Lets the word-wrapped label follow the width of the scroll area instead of keeping its own.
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
  // Filled once here, since a run does not change this chart.
  frequency_chart_->SetFrequency(view_.Frequency());
  tabs_->addTab(profit_chart_, Text(kProfitTabLabel));
  tabs_->addTab(frequency_chart_, Text(kFrequencyTabLabel));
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

// The flag goes first, or the join would wait for the whole run. The join is needed because the
// worker uses view_ and this, and because destroying a joinable std::thread ends the program.
// Calls still queued for this object are dropped by Qt.
VerifyDialog::~VerifyDialog() {
  stop_requested_ = true;
  JoinWorker();
}

void VerifyDialog::JoinWorker() {
  // Not joinable before the first run or after an earlier join, so Finished and the destructor can
  // both call this.
  if (worker_.joinable()) worker_.join();
}

void VerifyDialog::ShowRefusal() {
  // An empty result wipes the chart of an earlier run, so that it does not stand beside the
  // refusal.
  profit_chart_->SetResult(VerifyResult{});
  progress_->setValue(0);
  save_->setEnabled(false);
  copy_->setEnabled(false);
  status_->clear();
  summary_->setText(Text(view_.refusal()));
}

void VerifyDialog::Start() {
  if (running()) return;
  const std::optional<VerifyParams> prepared =
      view_.PrepareRun(method_->currentIndex(), draws_->value());
  if (!prepared) {
    ShowRefusal();
    return;
  }
  const VerifyParams params = *prepared;
  // Cleared before the thread starts; a request left from the last run would stop this one at
  // once.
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
  summary_->setText(Text(kVerifyRunningText));
  // Assigning to a thread that is still joinable would end the program; Finished joins the old one
  // before it enables the run button again. The lambda copies params, since Start returns while
  // the worker still runs.
  worker_ = std::thread([this, params] {
    const VerifyResult result = RunVerification(
        view_.table(), params,
        [this](int done, int) {
          // Widgets belong to the GUI thread, so the call is queued there with its own copy of
          // done. The return value tells the verification whether to go on.
          QMetaObject::invokeMethod(
              this, [this, done] { progress_->setValue(done); }, Qt::QueuedConnection);
          return !stop_requested_.load();
        },
        [this] { return stop_requested_.load(); });
    // Posted for a stopped run as well as a complete one, so the controls are unlocked either way.
    // The result is copied into the call because the worker's local is gone when it runs, and
    // calls queued earlier, such as progress, arrive first.
    QMetaObject::invokeMethod(
        this, [this, result] { Finished(result); }, Qt::QueuedConnection);
  });
}

void VerifyDialog::Stop() {
  // Returns at once; the controls stay locked until the worker notices the flag and Finished runs.
  stop_requested_ = true;
}

void VerifyDialog::Finished(const VerifyResult& result) {
  // A short wait, as posting this call was the worker's last act.
  JoinWorker();
  // Before the lines below, which read the status, the summary rows and HasSteps from view_.
  view_.Finish(result);
  status_->setText(Text(view_.status()));
  ShowSummary();
  profit_chart_->SetResult(result);
  run_->setEnabled(true);
  method_->setEnabled(true);
  draws_->setEnabled(true);
  stop_->setEnabled(false);
  save_->setEnabled(view_.HasSteps());
  copy_->setEnabled(view_.HasSteps());
}

void VerifyDialog::ShowSummary() {
  QString html = QStringLiteral("<table cellspacing=\"2\">");
  for (const SummaryRow& row : view_.SummaryRowsShown()) {
    // Escaping keeps a "<" or "&" in a text from being read as markup. All three texts go into one
    // arg call, so a "%3" inside a value stays as it is and is not replaced.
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
  QImage image(kVerifyImageWidth, kVerifyImageHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  // A chart of its own, painted for the picture's size rather than the window's.
  std::unique_ptr<QWidget> chart;
  // The picture shows the tab now in front.
  if (tabs_->currentWidget() == frequency_chart_) {
    auto frequency = std::make_unique<FrequencyChartWidget>();
    frequency->SetFrequency(view_.Frequency());
    chart = std::move(frequency);
  } else {
    auto profit = std::make_unique<ProfitChartWidget>();
    if (view_.result()) profit->SetResult(*view_.result());
    chart = std::move(profit);
  }
  // The charts place everything by their own width and height, so the size must be set before
  // render, which paints the widget without showing it.
  chart->resize(kVerifyImageWidth, kVerifyImageHeight);
  QPainter painter(&image);
  chart->render(&painter);
  return image;
}

bool VerifyDialog::SaveTo(const QString& path) {
  // The picture is handed over as a function, so it is drawn only if view_.SaveTo calls it. An
  // empty optional tells it that the PNG could not be encoded.
  const bool saved = view_.SaveTo(path.toStdString(), [this]() -> std::optional<std::string> {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!ChartImage().save(&buffer, "PNG")) return std::nullopt;
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  });
  status_->setText(Text(view_.status()));
  return saved;
}

void VerifyDialog::Save() {
  if (!view_.result()) return;
  QStringList filters;
  const std::vector<VerifyView::SaveType> types = VerifyView::SaveTypes();
  for (const VerifyView::SaveType& type : types) {
    filters << Text(type.label + " (" + type.pattern + ")");
  }
  QString filter;
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("検証の結果を保存"), QString(),
                                              filters.join(QStringLiteral(";;")), &filter);
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) {
    // filters and types share their order, so the third filter gives types[2]. A filter not found
    // gives -1, which is raised to 0, the first type.
    const qsizetype chosen = std::max<qsizetype>(0, filters.indexOf(filter));
    path += Text(types[static_cast<std::size_t>(chosen)].suffix);
  }
  SaveTo(path);
}

void VerifyDialog::Copy() {
  if (!view_.result()) return;
  // One object carries both forms, and the program pasted into takes the one it can use. The
  // clipboard becomes its owner, so it is not deleted here.
  auto* data = new QMimeData;
  data->setText(Text(view_.CopyText()));
  data->setImageData(ChartImage());
  QApplication::clipboard()->setMimeData(data);
  // Stored in view_ too, so that its status agrees with the label.
  view_.SetStatus(kVerifyCopiedText);
  status_->setText(Text(kVerifyCopiedText));
}

void VerifyDialog::reject() {
  if (running()) {
    // Esc stops the run; what it has done is shown and kept.
    Stop();
    return;
  }
  // No is the default, so a hasty Enter keeps the dialog and its result open.
  if (view_.AsksBeforeClosing()) {
    const auto answer = QMessageBox::question(this, windowTitle(), Text(kVerifyCloseQuestion),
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
    // Returns only when the dialog is closed; the local object's destructor then joins any worker
    // before the command ends.
    dialog.exec();
  });
}

}  // namespace tallyroll
