// `tallyroll --screenshot FILE`: a picture of the main window for the documentation, taken
// once the window has opened with its views filled.
#pragma once

#include <QString>

namespace tallyroll {

// Watches for the main window; when it is ready, writes the PNG and cancels the dialog (the
// settings stay as they were). `done` gets whether the file was written.
void TakeScreenshotWhenReady(const QString& path, bool* done);

}  // namespace tallyroll
