// F1 opens the installed guide at the page of the window it is pressed in, rendered from the
// local Markdown with its pictures, and the guide's own buttons move between its pages.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <memory>

#include "app/tallyroll_app.h"
#include "gui/dialog_view.h"
#include "gui/dialog_window.h"
#include "gui/guide_window.h"
#include "gui/open_windows.h"
#include "gui/qt_prompter.h"
#include "gui/tab_frame.h"
#include "gui_test_support.h"
#include "guide_test_support.h"
#include "mail/mail_settings_dialog.h"
#include "support/recording_prompter.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

// Matches the start of the caption, so a mnemonic or other text after it does not matter. Null
// when no guide is open or no button fits.
QPushButton* GuideButton(const QString& caption) {
  QTextBrowser* browser = OpenGuideBrowser();
  if (!browser) return nullptr;
  for (auto* button : browser->window()->findChildren<QPushButton*>()) {
    if (button->text().startsWith(caption)) return button;
  }
  return nullptr;
}

// Presses F1 on a page of the main window, then goes to the contents and back, noting the page
// after each step. The checks come after the application has ended.
TEST(GuideWindow, F1OnThePredictionPageOpensItsPageAndTheGuideNavigates) {
  TestApp();
  TempHome home;
  home.InstallShippedArchive();
  QtPrompter prompter;
  struct Seen {
    QString page, contents_page, back_page;
    QString text;
    bool picture = false;
  } seen;
  WhenMainWindowReady([&](DialogWindow& window) {
    QTabBar* tabs = qobject_cast<TabFrame*>(window.view()->WidgetFor(1067))->tab_bar();
    // Index 2 is the third tab. It is clicked as a user would, so that the page is in front before
    // one of its controls gets the focus.
    ClickAt(tabs, tabs->tabRect(2).center());
    // PressKey sends F1 to the widget with the focus, so the focus has to be set first.
    FocusWidget(window.view()->WidgetFor(1021));
    PressKey(&window, Qt::Key_F1);
    seen.page = OpenGuidePage();
    if (QTextBrowser* browser = OpenGuideBrowser()) {
      seen.text = browser->toPlainText();
      // Resolved against the page's own URL: from .../guide/prediction.md this gives
      // .../guide/images/prediction-page.png, the address under which the document looks up its
      // picture.
      const QUrl picture = browser->source().resolved(QUrl("images/prediction-page.png"));
      seen.picture = !browser->document()->resource(QTextDocument::ImageResource, picture).isNull();
      // The contents come first, so that the back button has a step to undo; it must then return
      // to the page F1 opened.
      if (QPushButton* contents = GuideButton(QStringLiteral("目次"))) Click(contents);
      seen.contents_page = OpenGuidePage();
      if (QPushButton* back = GuideButton(QStringLiteral("戻る"))) Click(back);
      seen.back_page = OpenGuidePage();
    }
    // Closed before the main dialog ends, so that no guide window is left for the next test to
    // find.
    CloseGuideWindows();
    window.view()->Act([](Dialog& d) { d.EndDialog(kIdCancel); });
  });
  RunTallyrollApp(prompter);
  EXPECT_TRUE(seen.page.endsWith(QStringLiteral("/guide/prediction.md")))
      << seen.page.toStdString();
  EXPECT_TRUE(seen.text.contains(QStringLiteral("予想ページとメール")));
  // The notes for the documentation test are HTML comments, never shown.
  EXPECT_FALSE(seen.text.contains(QStringLiteral("docs-test")));
  EXPECT_TRUE(seen.picture);
  EXPECT_TRUE(seen.contents_page.endsWith(QStringLiteral("/guide/README.md")));
  EXPECT_EQ(seen.back_page, seen.page);
}

// No modal loop runs here: the test builds the window itself, initializes the dialog before
// opening it, and can then check each step in line.
TEST(GuideWindow, F1InTheMailSettingsOpensTheMailPage) {
  TestApp();
  const GuiFonts fonts = ChooseFonts(QApplication::font(), QSize(), QSize(), QSize());
  RecordingPrompter prompter;
  MailSettingsDialog dialog(MailSettings{"smtp.example", "a@example", "b@example", "A"}, prompter);
  auto window = std::make_unique<DialogWindow>(dialog, fonts, DialogWindow::Mode::kModal);
  dialog.Initialize();
  window->Open();
  SyncOpenWindows();
  FocusWidget(window->view()->WidgetFor(MailSettingsDialog::kUserEdit));
  PressKey(window.get(), Qt::Key_F1);
  const QString page = OpenGuidePage();
  QTextBrowser* browser = OpenGuideBrowser();
  // The guide opens over the modal dialog, so that it can be read and scrolled there.
  const bool owned_by_dialog = browser && browser->window()->parentWidget() == window.get();
  // The page and the guide's parent are read before this, because `browser` belongs to the guide
  // window and must not be used once that is closed.
  CloseGuideWindows();
  EXPECT_TRUE(page.endsWith(QStringLiteral("/guide/mail.md"))) << page.toStdString();
  EXPECT_TRUE(owned_by_dialog);
}

}  // namespace
}  // namespace tallyroll
