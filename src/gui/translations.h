// Qt's own texts (file dialogs, the buttons of message boxes) in the user's language, from the
// translations the distribution installs with Qt.
#pragma once

#include <QLocale>

class QTranslator;

namespace tallyroll {

// Installs Qt's translations for `locale` into the application and returns them (owned by the
// application); null when there are none for it (the texts stay English).
QTranslator* InstallQtTranslations(const QLocale& locale);

}  // namespace tallyroll
