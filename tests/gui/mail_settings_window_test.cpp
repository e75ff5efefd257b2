// The mail settings dialog on real widgets: the password is never shown as typed, the three
// security choices exclude each other, every caption fits its control, and テスト送信 against a
// server that never answers leaves the windows answering and ends at Esc.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <memory>

#include "gui/dialog_view.h"
#include "gui/dialog_window.h"
#include "gui/gui_fonts.h"
#include "gui/open_windows.h"
#include "gui/qt_prompter.h"
#include "gui/task_progress_window.h"
#include "gui_test_support.h"
#include "mail/mail_settings_dialog.h"
#include "res/templates.h"
#include "support/recording_prompter.h"
#include "support/smtp_server.h"

namespace tallyroll {
namespace {

TEST(MailSettingsWindow, PasswordIsHiddenSecurityIsOneChoiceAndCaptionsFit) {
  TestApp();
  const GuiFonts fonts = ChooseFonts(QApplication::font(), QSize(), QSize(), QSize());
  RecordingPrompter prompter;
  MailSettings settings{"smtp.example.ne.jp", "taro@example.ne.jp", "taro@example.ne.jp", "山田"};
  settings.security = MailSecurity::kTls;
  MailSettingsDialog dialog(settings, prompter);
  // No modal run is started: the test initialises the dialog, opens the window and syncs it
  // itself, so the checks follow directly in the test body without a timer.
  auto window = std::make_unique<DialogWindow>(dialog, fonts, DialogWindow::Mode::kModal);
  dialog.Initialize();
  window->Open();
  SyncOpenWindows();
  auto widget = [&](int id) { return window->view()->WidgetFor(id); };

  auto* password = qobject_cast<QLineEdit*>(widget(MailSettingsDialog::kPasswordEdit));
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  // The counter-check: the user name stays readable, so hiding applies to the password and not to
  // both fields.
  EXPECT_EQ(qobject_cast<QLineEdit*>(widget(MailSettingsDialog::kUserEdit))->echoMode(),
            QLineEdit::Normal);

  auto* starttls = qobject_cast<QAbstractButton*>(widget(MailSettingsDialog::kStartTlsRadio));
  auto* tls = qobject_cast<QAbstractButton*>(widget(MailSettingsDialog::kTlsRadio));
  ASSERT_NE(starttls, nullptr);
  ASSERT_NE(tls, nullptr);
  // The settings came in with kTls, so this radio must start checked. The click then goes to the
  // other widget, and the dialog's own models are asked whether the choice moved: one set, the
  // other cleared.
  EXPECT_TRUE(tls->isChecked());
  Click(starttls);
  SyncOpenWindows();
  EXPECT_TRUE(dialog.Check(MailSettingsDialog::kStartTlsRadio).check());
  EXPECT_FALSE(dialog.Check(MailSettingsDialog::kTlsRadio).check());

  for (const ControlTemplate& tpl : MailSettingsTemplate().controls) {
    // Edits, labels and other kinds are passed over; push buttons and radio buttons are measured.
    if (tpl.kind != ControlKind::kButton && tpl.kind != ControlKind::kRadio) continue;
    auto* button = qobject_cast<QAbstractButton*>(widget(tpl.id));
    ASSERT_NE(button, nullptr) << tpl.id;
    // The caption is measured in the button's own font, the one ChooseFonts led to, and may be as
    // wide as the button but no wider. The id and the template's caption name the culprit on
    // failure.
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width())
        << tpl.id << " " << tpl.caption;
  }
}

TEST(MailSettingsWindow, TestMailRunsOffTheGuiThreadAndEscEndsTheWait) {
  TestApp();
  SmtpTestServer server(SmtpTestServer::Mode::kStallGreeting);
  ASSERT_TRUE(server.running()) << server.error();
  QtPrompter prompter;
  MailSettings settings{server.address(), "taro@example.jp", "hanako@example.jp", "山田"};
  settings.security = MailSecurity::kNone;
  MailSettingsDialog dialog(settings, prompter);
  // Limits no test waits for: only the stop ends the test mail in time.
  dialog.SetSmtpTimeouts(SmtpTimeouts{120000, 120000});

  struct Seen {
    bool progress_shown = false;
    QString caption, label;
    bool returned = false;
    QString message;
  } seen;
  // Any message box is answered, and what it said kept.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      seen.message = box->text();
      box->button(QMessageBox::Ok)->click();
    }
  });
  answer.start(50);

  Later(
      [&] {
        DialogWindow* window = WindowOf(dialog);
        ASSERT_NE(window, nullptr);
        // While the test mail waits the loop runs on (this runs at all), the progress window
        // is there, and Esc on it is the stop.
        Later(
            [&] {
              for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != kTaskProgressObjectName || !w->isVisible()) continue;
                seen.progress_shown = true;
                seen.caption = w->windowTitle();
                if (auto* label = w->findChild<QLabel*>()) seen.label = label->text();
                PressKey(w, Qt::Key_Escape);
              }
            },
            1000);
        Click(window->view()->WidgetFor(MailSettingsDialog::kTestButton));
        seen.returned = true;
        dialog.EndDialog(kIdCancel);
        SyncOpenWindows();
      },
      200);
  EXPECT_EQ(prompter.RunModal(dialog), kIdCancel);

  EXPECT_TRUE(seen.returned);
  EXPECT_TRUE(seen.progress_shown);
  EXPECT_EQ(seen.caption.toStdString(), "テスト送信");
  EXPECT_EQ(seen.label.toStdString(), "メールサーバーに送信しています…");
  // A stop is no failure to report.
  EXPECT_EQ(seen.message.toStdString(), "");
  EXPECT_TRUE(server.Messages().empty());
}

}  // namespace
}  // namespace tallyroll
