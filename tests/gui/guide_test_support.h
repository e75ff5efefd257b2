// The guide window as a test finds it: the page it shows and its rendered text.
#pragma once

#include <QString>

class QTextBrowser;

namespace tallyroll {

// The browser of the open guide window; null when none is open.
QTextBrowser* OpenGuideBrowser();
// The local path of the page the open guide window shows; empty when none is open.
QString OpenGuidePage();
// Closes every guide window.
void CloseGuideWindows();

}  // namespace tallyroll
