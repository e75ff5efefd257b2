#include "gui/screenshot.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "gui/dialog_view.h"
#include "gui/dialog_window.h"
#include "gui/open_windows.h"
#include "platform/dialog.h"

namespace tallyroll {
namespace {

// Often enough that the picture is taken as soon as the window is ready, so that a timed run of
// --screenshot measures the window's start.
constexpr int kPollMs = 5;

// The main window once it is shown, loaded and not covered by another dialog.
DialogWindow* ReadyMainWindow() {
  DialogWindow* active = ActiveWindow();
  if (!active || !active->menu_bar() || !active->isVisible()) return nullptr;
  const Dialog& dialog = active->dialog();
  if (!dialog.initialized() || dialog.ended() || !dialog.window_enabled()) return nullptr;
  return active;
}

bool Shoot(DialogWindow& window, const QString& path) {
  QApplication::processEvents();
  return window.grab().save(path, "PNG");
}

}  // namespace

void TakeScreenshotWhenReady(const QString& path, bool* done) {
  auto* timer = new QTimer(qApp);
  auto* waited = new int(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, path, done] {
    DialogWindow* window = ReadyMainWindow();
    if (!window) {
      // Give up after a minute, so that a script never waits for ever.
      if (++*waited > 60000 / kPollMs) {
        std::fprintf(stderr, "tallyroll: the main window did not open for the screenshot\n");
        timer->stop();
      }
      return;
    }
    timer->stop();
    *done = Shoot(*window, path);
    if (!*done) std::fprintf(stderr, "tallyroll: cannot write %s\n", path.toUtf8().constData());
    window->view()->Act([](Dialog& dialog) { dialog.EndDialog(kIdCancel); });
    delete waited;
    timer->deleteLater();
  });
  timer->start(kPollMs);
}

}  // namespace tallyroll
