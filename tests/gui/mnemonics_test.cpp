// Alt and a letter reach every field and button of the mail settings and 検証 dialogs: each
// label names the field it stands before, and no two controls of a dialog share a key.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <map>
#include <memory>

#include "gui/dialog_view.h"
#include "gui/dialog_window.h"
#include "gui/gui_fonts.h"
#include "gui/open_windows.h"
#include "gui/verify_dialog.h"
#include "gui_test_support.h"
#include "mail/mail_settings_dialog.h"
#include "support/history_fixtures.h"
#include "support/recording_prompter.h"

namespace tallyroll {
namespace {

// Faults are gathered as text instead of being asserted on the spot, so that one run reports them
// all.
struct KeysSeen {
  std::map<QKeySequence, QString> keys;  // key -> the caption it is on
  std::vector<std::string> faults;
};

// Walks all descendants of `root`, but not `root` itself. A widget that is neither label nor
// button keeps an empty caption, which yields no key and is skipped.
void Collect(QWidget* root, KeysSeen& seen) {
  for (QWidget* w : root->findChildren<QWidget*>()) {
    QString caption;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      caption = label->text();
      // In Qt a label's mnemonic moves the focus to its buddy, so a key on a label without one
      // would lead nowhere.
      if (caption.contains('&') && !label->buddy())
        seen.faults.push_back("label without its field: " + caption.toStdString());
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      caption = button->text();
      // Checkable buttons, OK and キャンセル may go without a key. If they do have one, it still counts
      // for the check for duplicates below.
      if (!caption.isEmpty() && !button->isCheckable() && caption != "OK" &&
          !caption.contains('&') && button->text() != QStringLiteral("キャンセル"))
        seen.faults.push_back("button without a key: " + caption.toStdString());
    }
    // The letter after a single & becomes Alt plus that letter, so a caption with "(&T)" gives
    // Alt+T. A caption without a mnemonic gives an empty sequence.
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (key.isEmpty()) continue;
    if (seen.keys.count(key)) {
      seen.faults.push_back("key of " + caption.toStdString() + " also on " +
                            seen.keys[key].toStdString());
    }
    // Overwrites an earlier owner, so with three controls on one key the third is reported against
    // the second.
    seen.keys[key] = caption;
  }
}

TEST(Mnemonics, EveryFieldOfTheMailDialogHasAKeyOfItsOwn) {
  TestApp();
  RecordingPrompter prompter;
  const GuiFonts fonts = ChooseFonts(QApplication::font(), QSize(), QSize(), QSize());
  MailSettingsDialog dialog(MailSettings{"smtp.example", "a@example", "b@example", "A"}, prompter);
  auto window = std::make_unique<DialogWindow>(dialog, fonts, DialogWindow::Mode::kModal);
  dialog.Initialize();
  window->Open();
  SyncOpenWindows();
  KeysSeen seen;
  Collect(window->view(), seen);
  for (const std::string& fault : seen.faults) ADD_FAILURE() << fault;
  // Every edit is named by a label with a key.
  for (QLineEdit* edit : window->view()->findChildren<QLineEdit*>()) {
    // One label with this edit as its buddy is enough, wherever the label stands.
    bool named = false;
    for (QLabel* label : window->view()->findChildren<QLabel*>()) named |= label->buddy() == edit;
    EXPECT_TRUE(named) << "an edit at " << edit->x() << "," << edit->y() << " has no key";
  }
  // Pins the key of control 1072 to Alt+T, where Collect only asks that it has some key and shares
  // it with no other.
  EXPECT_EQ(QKeySequence::mnemonic(
                qobject_cast<QAbstractButton*>(window->view()->WidgetFor(1072))->text()),
            QKeySequence(Qt::ALT | Qt::Key_T));
}

// This dialog is a widget itself, so it is passed to Collect directly and needs neither a
// DialogWindow nor to be shown.
TEST(Mnemonics, The検証DialogsFieldsAndButtonsHaveKeys) {
  TestApp();
  VerifyParams params;
  params.selection = MaskOfPositions({1, 2, 3, 4, 5, 6});
  params.count = 100;
  params.width = 100;
  VerifyDialog dialog(ShippedHistory(), params);
  KeysSeen seen;
  Collect(&dialog, seen);
  for (const std::string& fault : seen.faults) ADD_FAILURE() << fault;
  bool method_named = false, draws_named = false;
  for (QLabel* label : dialog.findChildren<QLabel*>()) {
    // Cast to the type that buddy() returns, so that the two pointers can be compared.
    method_named |= label->buddy() == static_cast<QWidget*>(dialog.method_box());
    draws_named |= label->buddy() == static_cast<QWidget*>(dialog.draws_box());
  }
  EXPECT_TRUE(method_named);
  EXPECT_TRUE(draws_named);
  // Checked by name as well, because Collect passes over a button whose caption is empty.
  for (QAbstractButton* button : {static_cast<QAbstractButton*>(dialog.run_button()),
                                  static_cast<QAbstractButton*>(dialog.stop_button())}) {
    EXPECT_FALSE(QKeySequence::mnemonic(button->text()).isEmpty()) << button->text().toStdString();
  }
}

}  // namespace
}  // namespace tallyroll
