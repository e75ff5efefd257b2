// The two charts of the 検証 dialog, painted with QPainter: the cumulative prize minus cost of
// the verification against chance, and how often each number was drawn in the range W.
#pragma once

#include <QWidget>

#include "verify/number_frequency.h"
#include "verify/profit_chart.h"

namespace tallyroll {

class ProfitChartWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ProfitChartWidget(QWidget* parent = nullptr);
  void SetResult(const VerifyResult& result);
  // What the last paint drew: the points of the verification's line.
  int painted_points() const { return painted_points_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ProfitChart chart_;
  int painted_points_ = 0;
};

class FrequencyChartWidget : public QWidget {
  Q_OBJECT

 public:
  explicit FrequencyChartWidget(QWidget* parent = nullptr);
  void SetFrequency(const NumberFrequency& frequency);
  // What the last paint drew: one bar per number.
  int painted_bars() const { return painted_bars_; }
  // The legend's entries the last paint drew.
  int painted_legend() const { return painted_legend_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  NumberFrequency frequency_;
  int painted_bars_ = 0;
  int painted_legend_ = 0;
};

}  // namespace tallyroll
