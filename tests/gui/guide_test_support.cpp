/*
 * Finds the visible guide window among the application's top-level widgets by its exact title, and
 * reads its browser and page or closes it from there, with no pointer kept between calls.
 */
#include "guide_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QTextBrowser>
#include <QUrl>

namespace tallyroll {
namespace {

QDialog* GuideWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (dialog && dialog->isVisible() &&
        dialog->windowTitle() == QStringLiteral("Tallyroll 使い方ガイド"))
      return dialog;
  }
  return nullptr;
}

}  // namespace

QTextBrowser* OpenGuideBrowser() {
  QDialog* window = GuideWindow();
  return window ? window->findChild<QTextBrowser*>() : nullptr;
}

QString OpenGuidePage() {
  QTextBrowser* browser = OpenGuideBrowser();
  return browser ? browser->source().toLocalFile() : QString();
}

void CloseGuideWindows() {
  // Searches afresh each round, so several guide windows are closed one by one.
  while (QDialog* window = GuideWindow()) {
    window->close();
    QApplication::processEvents();
  }
}

}  // namespace tallyroll
