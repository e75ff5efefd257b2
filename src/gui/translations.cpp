#include "gui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <utility>

namespace tallyroll {
namespace {

// Texts of Qt's file dialog that Debian's Japanese translation of Qt lacks: the kinds of the
// entries ("Folder", "txt File") in the file list.
class FileKindsInJapanese : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0 &&
        qstrcmp(context, "QFileSystemModel") != 0) {
      return {};
    }
    static const std::pair<const char*, const char*> kTexts[] = {
        {"Folder", "フォルダ"},         {"File Folder", "ファイル フォルダ"},
        {"File", "ファイル"},           {"%1 File", "%1 ファイル"},
        {"Drive", "ドライブ"},          {"Alias", "エイリアス"},
        {"Shortcut", "ショートカット"}, {"Unknown", "不明"},
    };
    for (const auto& [english, japanese] : kTexts) {
      if (qstrcmp(source, english) == 0) return QString::fromUtf8(japanese);
    }
    return {};
  }
};

}  // namespace

QTranslator* InstallQtTranslations(const QLocale& locale) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  if (locale.language() == QLocale::Japanese) {
    // Asked after Qt's own translation, which leaves these texts in English.
    QCoreApplication::installTranslator(new FileKindsInJapanese(translator));
  }
  return translator;
}

}  // namespace tallyroll
