/*
 * Runs the work on its own thread while the calling thread spins a local event loop behind a modal
 * dialog. The two sides meet in SharedProgress: the worker writes text and polls the stop flag,
 * and a timer on the GUI side copies the text into the label.
 */
#include "gui/task_progress_window.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

namespace tallyroll {
namespace {

QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Shared by the worker (reports, asks) and the GUI thread (shows, stops).
class SharedProgress : public TaskProgress {
 public:
  // Only the latest text is kept, so a report replaced before the next 100 ms refresh is not
  // shown.
  void Report(std::string_view text) override {
    std::lock_guard lock(mutex_);
    text_ = text;
  }
  bool StopRequested() const override { return stop_; }
  void RequestStop() { stop_ = true; }
  std::string Text() const {
    std::lock_guard lock(mutex_);
    return text_;
  }

 private:
  mutable std::mutex mutex_;
  std::string text_;
  std::atomic<bool> stop_{false};
};

// Closing the window (Esc, the title bar) asks to stop as 中止 does; it goes when the work ends.
class ProgressDialog : public QDialog {
 public:
  ProgressDialog(QWidget* owner, SharedProgress& progress) : QDialog(owner), progress_(progress) {
    setObjectName(kTaskProgressObjectName);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(this);
    label_->setMinimumWidth(280);
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0);
    stop_ = new QPushButton(ToQt(kTaskStopButtonText), this);
    layout->addWidget(label_);
    layout->addWidget(bar);
    layout->addWidget(stop_, 0, Qt::AlignRight);
    connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });
  }

  void ShowText(const std::string& text) {
    // After a stop request the refresh timer keeps ticking; this test keeps it from overwriting
    // the stopping message.
    if (!progress_.StopRequested()) label_->setText(ToQt(text));
  }
  void Finish() {
    // Has to be set before close(), because closeEvent ignores the event while it is false.
    finished_ = true;
    close();
  }

 protected:
  void reject() override { Stop(); }
  void closeEvent(QCloseEvent* event) override {
    if (finished_) {
      event->accept();
      return;
    }
    event->ignore();
    Stop();
  }

 private:
  void Stop() {
    progress_.RequestStop();
    stop_->setEnabled(false);
    label_->setText(QStringLiteral("中止しています…"));
  }

  SharedProgress& progress_;
  QLabel* label_ = nullptr;
  QPushButton* stop_ = nullptr;
  bool finished_ = false;
};

}  // namespace

void RunWithProgressWindow(QWidget* owner, std::string_view caption,
                           const std::function<void(TaskProgress&)>& work) {
  SharedProgress progress;
  ProgressDialog dialog(owner, progress);
  dialog.setWindowTitle(ToQt(caption));
  QEventLoop loop;
  std::atomic<bool> done{false};
  std::exception_ptr failure;

  std::thread worker([&] {
    try {
      work(progress);
    } catch (...) {
      failure = std::current_exception();
    }
    done = true;
    // Queued, so the quit is handled by the GUI thread inside loop.exec() and is not lost if it is
    // posted just before the loop starts.
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  QTimer refresh;
  refresh.setInterval(100);
  QObject::connect(&refresh, &QTimer::timeout, &dialog, [&] { dialog.ShowText(progress.Text()); });
  refresh.start();
  dialog.show();
  // If the work has already ended there is nothing to wait for, and the loop is skipped.
  if (!done) loop.exec();
  // The worker uses locals of this function by reference, so it must end before they go; the join
  // also makes `failure` readable here.
  worker.join();
  refresh.stop();
  dialog.Finish();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tallyroll
