// その他 → 検証...: the walk-forward verification of the current selection. The run goes on a
// worker thread with a progress bar and 中止; the summary and the charts show what is done.
#pragma once

#include <QDialog>
#include <atomic>
#include <memory>
#include <thread>

#include "store/draw_table.h"
#include "verify/walk_forward.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tallyroll {

class FrequencyChartWidget;
class ProfitChartWidget;

class VerifyDialog : public QDialog {
  Q_OBJECT

 public:
  // `params` are the main dialog's current ones; the dialog keeps its own copy of the draws.
  VerifyDialog(const DrawTable& table, const VerifyParams& params, QWidget* parent = nullptr);
  ~VerifyDialog() override;

  QComboBox* method_box() const { return method_; }
  QSpinBox* draws_box() const { return draws_; }
  QPushButton* run_button() const { return run_; }
  QPushButton* stop_button() const { return stop_; }
  QProgressBar* progress_bar() const { return progress_; }
  QLabel* summary_label() const { return summary_; }
  QTabWidget* tabs() const { return tabs_; }
  ProfitChartWidget* profit_chart() const { return profit_chart_; }
  FrequencyChartWidget* frequency_chart() const { return frequency_chart_; }
  bool running() const { return worker_.joinable(); }

 public slots:
  void Start();
  void Stop();
  // Closing stops a running verification first.
  void reject() override;

 private:
  void Finished(const VerifyResult& result);
  void JoinWorker();

  DrawTable table_;
  VerifyParams params_;
  QComboBox* method_;
  QSpinBox* draws_;
  QPushButton* run_;
  QPushButton* stop_;
  QPushButton* close_;
  QProgressBar* progress_;
  QLabel* summary_;
  QTabWidget* tabs_;
  ProfitChartWidget* profit_chart_;
  FrequencyChartWidget* frequency_chart_;
  std::thread worker_;
  std::atomic<bool> stop_requested_{false};
};

// Makes その他 → 検証... open the dialog over the main window.
void InstallVerifyWindow();

}  // namespace tallyroll
