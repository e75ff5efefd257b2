// Keeps every top-level window, its frame included, inside the available area of its screen
// (the screen less its panels): when it is shown, and again once the window manager has put its
// frame around it, which is known only after the window is on screen.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace tallyroll {

// Where a window whose frame is `frame` goes so that it lies inside `area`: moved in, and made
// smaller where it is larger than the area, but never below `smallest_frame` (a window that
// cannot shrink enough keeps the top left of the area). The frame is its outer rectangle; the
// caller converts back to the client size.
QRect FittedFrame(const QRect& frame, const QSize& smallest_frame, const QRect& area);

// Fits one shown top-level window into its screen's available area now. Maximised and full
// screen windows are the window manager's.
void FitIntoScreen(QWidget* window);

// Makes every top-level window of the application fit its screen from now on (menus, tooltips
// and other pop-ups place themselves). Needs a QApplication; installing twice does nothing.
void InstallScreenFit();

}  // namespace tallyroll
