// The up-down arrows of a spin control. They show no number of their own: the buddy edit shows
// the model's position, so a step the dialog refuses leaves the display as it was.
#pragma once

#include <QWidget>

class QToolButton;

namespace tallyroll {

class SpinButtons : public QWidget {
  Q_OBJECT

 public:
  explicit SpinButtons(QWidget* parent = nullptr);
  QToolButton* up() const { return up_; }
  QToolButton* down() const { return down_; }

 signals:
  // +1 for the upper arrow, -1 for the lower one.
  void stepped(int direction);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace tallyroll
