// The user guide in a window of its own: the Markdown pages installed beside the shipped
// history (share/tallyroll/guide), with links between pages, back, forward and the contents.
// Only local files are read.
#pragma once

#include <QString>

class QWidget;

namespace tallyroll {

// The folder of the installed guide, with a trailing '/'; empty when none is installed.
QString GuideFolder();

// Shows the guide's `page` ("mail" for mail.md) in the one guide window, opening it beside
// `parent` when none is open. False when the page is not installed.
bool OpenGuide(QWidget* parent, const QString& page);

// The guide page that explains the dialog made from template `template_id`.
QString GuidePageForTemplate(int template_id);

// Makes F1 in `window` open the guide at `page`.
void AddGuideShortcut(QWidget* window, const QString& page);

}  // namespace tallyroll
