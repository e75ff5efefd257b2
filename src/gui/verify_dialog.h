// その他 → 検証...: the walk-forward verification of the current selection. The run goes on a
// worker thread with a progress bar and 中止; the figures, each with what it means, and the
// charts show what is done. The last result stays until the window closes, and can be saved
// (the chart as PNG or SVG, the table as the command line's CSV) or copied.
#pragma once

#include <QDialog>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/verify_view.h"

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
  // Each run is recorded in the log at `log_path` (none when empty).
  VerifyDialog(const DrawTable& table, const VerifyParams& params, std::string log_path = {},
               QWidget* parent = nullptr);
  ~VerifyDialog() override;

  QComboBox* method_box() const { return method_; }
  QSpinBox* draws_box() const { return draws_; }
  QLabel* draws_range_label() const { return draws_range_; }
  QPushButton* run_button() const { return run_; }
  QPushButton* stop_button() const { return stop_; }
  QPushButton* save_button() const { return save_; }
  QPushButton* copy_button() const { return copy_; }
  QProgressBar* progress_bar() const { return progress_; }
  QLabel* summary_label() const { return summary_; }
  QTabWidget* tabs() const { return tabs_; }
  ProfitChartWidget* profit_chart() const { return profit_chart_; }
  FrequencyChartWidget* frequency_chart() const { return frequency_chart_; }
  bool running() const { return worker_.joinable(); }
  const std::optional<VerifyResult>& result() const { return view_.result(); }
  bool saved() const { return view_.saved(); }

  // Writes the result by the name's suffix: ".png" the chart shown, ".svg" the cumulative chart,
  // ".csv" the table. False, with the reason shown, when there is no result or it cannot be
  // written; nothing half-written is left at the name.
  bool SaveTo(const QString& path);

 public slots:
  void Start();
  void Stop();
  // Asks for a file name and saves there.
  void Save();
  // Puts the figures and the table (as text) and the chart shown (as an image) on the clipboard.
  void Copy();
  // While a run goes, Esc and 閉じる stop it and the window stays; a result not saved is closed
  // only when the user says so.
  void reject() override;

 private:
  void Finished(const VerifyResult& result);
  void ShowSummary();
  void ShowRefusal();
  void JoinWorker();
  QImage ChartImage() const;

  VerifyView view_;
  QComboBox* method_;
  QSpinBox* draws_;
  QLabel* draws_range_;
  QPushButton* run_;
  QPushButton* stop_;
  QPushButton* save_;
  QPushButton* copy_;
  QPushButton* close_;
  QProgressBar* progress_;
  QLabel* summary_;
  QLabel* status_;
  QTabWidget* tabs_;
  ProfitChartWidget* profit_chart_;
  FrequencyChartWidget* frequency_chart_;
  std::thread worker_;
  std::atomic<bool> stop_requested_{false};
};

// Makes その他 → 検証... open the dialog over the main window.
void InstallVerifyWindow();

}  // namespace tallyroll
