#include "gui/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace tallyroll {
namespace {

// The frame's extent beyond the client area, as the window last showed it.
constexpr char kFrameProperty[] = "tallyroll_frame_extent";

bool Fits(const QWidget* widget) {
  if (!widget->isWindow()) return false;
  switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
      return true;
    default:
      return false;  // pop-ups, tooltips, the desktop
  }
}

QSize FrameExtent(const QWidget* window) {
  return window->frameGeometry().size() - window->geometry().size();
}

bool Unmanaged(const QWidget* window) {
  return (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
}

// Fits `window` again a little later, a few times: a window manager may frame a window, or give
// back its normal size after a maximised spell, without moving its client area, and so without
// an event. `always` fits even when the frame looks as it did.
void FitLater(QWidget* window, bool always) {
  QPointer<QWidget> shown(window);
  for (int ms : {50, 250, 1000}) {
    QTimer::singleShot(ms, window, [shown, always] {
      if (!shown || !shown->isVisible() || Unmanaged(shown)) return;
      const QSize now = FrameExtent(shown);
      if (!always && shown->property(kFrameProperty).toSize() == now) return;
      shown->setProperty(kFrameProperty, now);
      FitIntoScreen(shown);
    });
  }
}

class ScreenFitFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize &&
        type != QEvent::WindowStateChange) {
      return false;
    }
    auto* window = qobject_cast<QWidget*>(watched);
    if (!window || !window->isVisible() || !Fits(window) || Unmanaged(window)) return false;
    if (type == QEvent::WindowStateChange) {
      // Back from maximised or minimised: the normal size is fitted once it is there.
      FitLater(window, true);
      return false;
    }
    const QSize extent = FrameExtent(window);
    const QVariant seen = window->property(kFrameProperty);
    // A move or resize by the user or the program is theirs; only a frame that has changed
    // (the window manager has just decorated the window) asks for another fit.
    if (type != QEvent::Show && seen.isValid() && seen.toSize() == extent) return false;
    window->setProperty(kFrameProperty, extent);
    FitIntoScreen(window);
    if (type == QEvent::Show) FitLater(window, false);
    return false;
  }
};

}  // namespace

QRect FittedFrame(const QRect& frame, const QSize& smallest_frame, const QRect& area) {
  if (!area.isValid()) return frame;
  QRect fitted = frame;
  fitted.setSize(frame.size().boundedTo(area.size()).expandedTo(smallest_frame));
  fitted.moveLeft(
      std::max(area.left(), std::min(fitted.left(), area.right() - fitted.width() + 1)));
  fitted.moveTop(std::max(area.top(), std::min(fitted.top(), area.bottom() - fitted.height() + 1)));
  return fitted;
}

void FitIntoScreen(QWidget* window) {
  if (!window || !window->isWindow()) return;
  if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QScreen* screen = window->screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = window->frameGeometry();
  const QSize extent = frame.size() - window->geometry().size();
  const QRect fitted = FittedFrame(frame, window->minimumSize() + extent, area);
  if (fitted == frame) return;
  if (fitted.size() != frame.size()) window->resize(fitted.size() - extent);
  // move() places the frame's top left.
  if (fitted.topLeft() != frame.topLeft()) window->move(fitted.topLeft());
}

void InstallScreenFit() {
  static QPointer<ScreenFitFilter> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || installed) return;
  installed = new ScreenFitFilter(app);
  app->installEventFilter(installed);
}

}  // namespace tallyroll
