// A tab control as dialogs know it: a strip of tabs over a framed panel. Other controls of the
// dialog may lie on the panel, and pages live in it as children.
#pragma once

#include <QWidget>

class QTabBar;

namespace tallyroll {

class TabFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TabFrame(QWidget* parent = nullptr);
  QTabBar* tab_bar() const { return bar_; }
  // Top of the panel below the tabs, in this widget's coordinates.
  int panel_top() const;
  // Lays the strip out again after its tabs changed.
  void Relayout();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QTabBar* bar_;
};

}  // namespace tallyroll
