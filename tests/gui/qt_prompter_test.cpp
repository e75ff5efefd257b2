// The Qt prompter: modal runs from templates end with the dialog's end code, the progress
// window comes and goes, message boxes and the save dialog answer, and the pump keeps the
// windows alive during a long computation.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "gui/dialog_view.h"
#include "gui/dialog_window.h"
#include "gui/open_windows.h"
#include "gui/qt_prompter.h"
#include "gui_test_support.h"
#include "platform/pump.h"
#include "res/templates.h"

namespace tallyroll {
namespace {

using N = Notification;

class QtPrompterTest : public ::testing::Test {
 protected:
  void SetUp() override { TestApp(); }

  // Looked up anew on each call, since a dialog has a window only while it is open. Null when
  // there is none.
  QWidget* Widget(Dialog& dialog, int id) {
    DialogWindow* window = WindowOf(dialog);
    return window ? window->view()->WidgetFor(id) : nullptr;
  }

  QtPrompter prompter_;
};

// The number input on its template, with OK and Cancel wired the way its dialog wires them.
class NumberInput : public RecordingDialog {
 public:
  explicit NumberInput(Prompter& prompter) : RecordingDialog(NumberInputTemplate(), prompter) {
    On(1, N::kClicked, [this] { PressOk(); });
    On(2, N::kClicked, [this] { PressCancel(); });
    // Runs as the dialog's OnInitDialog. The position 6 set here is what edit 1062 shows when the
    // window appears.
    on_init = [this] {
      Static(1055).SetText("");
      Spin(1063).SetRange(2, 43);
      Spin(1063).SetPos(6);
      return true;
    };
  }
};

// RunModal blocks, so each run's input is queued with Later beforehand and acts once the modal
// loop is going. The three runs end by OK, by Cancel and by Esc.
TEST_F(QtPrompterTest, RunModalShowsTheTemplateAndReturnsTheEndCode) {
  NumberInput input(prompter_);
  bool shown = false;
  // A starting value the label cannot have, so that an empty suffix at the end proves that it was
  // read.
  QString suffix = "unset";
  Later([&] {
    DialogWindow* window = WindowOf(input);
    ASSERT_NE(window, nullptr);
    shown = window->isVisible();
    EXPECT_EQ(window->windowTitle(), "数値入力");
    suffix = qobject_cast<QLabel*>(Widget(input, 1055))->text();
    auto* edit = qobject_cast<QLineEdit*>(Widget(input, 1062));
    EXPECT_EQ(edit->text(), "6");
    FocusWidget(edit);
    // Selected so that the typed text replaces the 6 and is not added to it.
    edit->selectAll();
    TypeText(window, "50");
    Click(Widget(input, 1));
  });
  EXPECT_EQ(prompter_.RunModal(input), kIdOk);
  EXPECT_TRUE(shown);
  EXPECT_EQ(suffix, "");
  // 50 lies above the spin range of 2 to 43 and is still kept: neither the range nor this dialog's
  // OK changes what was typed.
  EXPECT_EQ(input.Edit(1062).text(), "50");
  EXPECT_EQ(WindowOf(input), nullptr) << "the window goes with the run";

  NumberInput cancelled(prompter_);
  Later([&] { Click(Widget(cancelled, 2)); });
  EXPECT_EQ(prompter_.RunModal(cancelled), kIdCancel);

  NumberInput escaped(prompter_);
  // Goes through the window and not through the wired Cancel button, yet has to give the same end
  // code.
  Later([&] { PressKey(WindowOf(escaped), Qt::Key_Escape); });
  EXPECT_EQ(prompter_.RunModal(escaped), kIdCancel);
}

TEST_F(QtPrompterTest, ADialogThatEndsInItsInitialisationReturnsAtOnceUnseen) {
  RecordingDialog failing(MainTemplate(), prompter_);
  bool was_visible = false;
  // The dialog ends itself before it is shown. RunModal must notice that and return the code
  // without waiting for input.
  failing.on_init = [&] {
    was_visible = WindowOf(failing) && WindowOf(failing)->isVisible();
    failing.EndDialog(kIdCancel);
    return false;
  };
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(prompter_.RunModal(failing), kIdCancel);
  // Nobody closes this dialog, so a run that waited for the user would never get here; the limit
  // also catches a slow return.
  EXPECT_LT(timer.elapsed(), 2000);
  EXPECT_FALSE(was_visible);
}

// The inner run starts inside the outer dialog's click handler, so the outer loop stands still
// beneath it until the inner one has returned.
TEST_F(QtPrompterTest, ModalRunsNestAndTheOuterOneContinues) {
  RecordingDialog outer(MainTemplate(), prompter_);
  int inner_code = 0;
  outer.Record(1020, N::kClicked, [&](Event&) {
    NumberInput inner(prompter_);
    // Queued from within the handler and carried out by the inner run's loop, the first to run
    // after it.
    Later([&] { Click(Widget(inner, 1)); });
    inner_code = prompter_.RunModal(inner);
  });
  Later([&] {
    Click(Widget(outer, 1020));
    // Queued only after the click has been handled, when the inner run is over, so Esc reaches the
    // outer dialog.
    Later([&] { PressKey(WindowOf(outer), Qt::Key_Escape); });
  });
  EXPECT_EQ(prompter_.RunModal(outer), kIdCancel);
  EXPECT_EQ(inner_code, kIdOk);
}

// Button 1020 starts a computation that keeps its click handler busy until button 1033 sets
// `stop`. That second click can only arrive through PumpOneMessage, which is what the test is
// about.
TEST_F(QtPrompterTest, ThePumpLetsTheStopButtonThroughAndShowsProgress) {
  RecordingDialog main(MainTemplate(), prompter_);
  RecordingDialog progress(ProgressTemplate(), prompter_);
  int stop = 0;
  int steps = 0;
  QString label_during_run;
  int bar_during_run = -1;
  bool progress_had_close_box = true;
  // Runs nested inside the computation's loop, so the label and the bar are read while it is still
  // working.
  main.Record(1033, N::kClicked, [&](Event&) {
    stop = 1;
    label_during_run = qobject_cast<QLabel*>(Widget(main, 1034))->text();
    bar_during_run = qobject_cast<QProgressBar*>(Widget(progress, 1162))->value();
  });
  main.Record(1020, N::kClicked, [&](Event&) {
    main.Button(1020).Enable(false);
    // A disabled button takes no clicks, so the stop button has to be enabled before the loop
    // starts.
    main.Button(1033).Enable(true);
    progress.Initialize();
    progress.Static(1054).SetText("計算しています");
    prompter_.OpenModeless(progress);
    progress_had_close_box = WindowOf(progress)->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    progress.Progress(1162).SetRange(0, 1000);
    QElapsedTimer timer;
    timer.start();
    // The time limit ends the loop even if the stop never arrives; `stop` is then still 0 and the
    // check below fails instead of the test hanging.
    while (!stop && timer.elapsed() < 10000) {
      ++steps;
      main.Static(1034).SetText(std::to_string(steps) + "選択");
      // The remainder keeps the position within the range of 0 to 1000 however many steps are
      // made: step 1003 shows 3.
      progress.Progress(1162).SetPos(steps % 1000);
      // 計算中止 is clicked once the run has shown a few steps, however slow the machine is.
      if (steps == 5) Later([&] { Click(Widget(main, 1033)); });
      // Without this call the queued click would wait until the loop ended, and the loop waits for
      // the click.
      PumpOneMessage();
    }
    prompter_.CloseModeless(progress);
    main.Button(1033).Enable(false);
    main.Button(1020).Enable(true);
  });
  Later([&] {
    Click(Widget(main, 1020));
    // The click above returns only when the whole computation has finished, so Esc ends a dialog
    // that is idle again.
    PressKey(WindowOf(main), Qt::Key_Escape);
  });
  EXPECT_EQ(prompter_.RunModal(main), kIdCancel);
  EXPECT_EQ(stop, 1) << "計算中止 did not get through";
  EXPECT_GT(steps, 1);
  // What the computation changed reached the widgets while it ran.
  EXPECT_TRUE(label_during_run.endsWith("選択"));
  // The loop counts up before it writes, so the first label it sets is 1選択.
  EXPECT_NE(label_during_run, "0選択");
  EXPECT_GT(bar_during_run, 0);
  EXPECT_FALSE(progress_had_close_box);
  EXPECT_EQ(WindowOf(progress), nullptr);
}

// The test never closes `progress`. It is opened during main's initialisation, hence inside main's
// run, and the end of that run must take its window away.
TEST_F(QtPrompterTest, ModelessWindowsLeftOpenGoWithTheRunThatOpenedThem) {
  RecordingDialog main(MainTemplate(), prompter_);
  RecordingDialog progress(ProgressTemplate(), prompter_);
  main.on_init = [&] {
    progress.Initialize();
    prompter_.OpenModeless(progress);
    return true;
  };
  bool open_during_run = false;
  Later([&] {
    open_during_run = WindowOf(progress) && WindowOf(progress)->isVisible();
    PressKey(WindowOf(main), Qt::Key_Escape);
  });
  EXPECT_EQ(prompter_.RunModal(main), kIdCancel);
  EXPECT_TRUE(open_during_run);
  EXPECT_EQ(WindowOf(progress), nullptr);
}

// Null also when the active modal window is of another kind, such as the file dialog.
QMessageBox* OpenMessageBox() {
  return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// Each answer is queued before the call that opens the box, because that call returns only once
// the box is closed.
TEST_F(QtPrompterTest, MessageBoxesShowTheTextAndAnswer) {
  QString text;
  Later([&] {
    QMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    text = box->text();
    EXPECT_EQ(box->buttons().size(), 1);
    box->button(QMessageBox::Ok)->click();
  });
  prompter_.ShowMessage("データがありません");
  EXPECT_EQ(text, "データがありません");

  for (bool yes : {true, false}) {
    Later([yes] {
      QMessageBox* box = OpenMessageBox();
      ASSERT_NE(box, nullptr);
      box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    EXPECT_EQ(prompter_.AskYesNo("よろしいですか？"), yes);
  }
  Later([] { OpenMessageBox()->close(); });
  EXPECT_FALSE(prompter_.AskYesNo("閉じると?")) << "a box closed without an answer is No";
}

// Three saves with the same prompter: a new name, an existing one, and a cancelled dialog that
// shows where it opened.
TEST_F(QtPrompterTest, TheSaveDialogAddsTheExtensionAsksBeforeReplacingAndRemembersItsFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  FileDialogSpec spec;
  spec.default_extension = "csv";
  spec.filters = {{"CSV ファイル (*.csv)", "*.csv"}, {"すべてのファイル (*.*)", "*.*"}};
  spec.prompt_create = true;
  QStringList filters;
  Later([&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    dialog->setDirectory(dir.path());
    // Given without an extension; the default one must turn it into report.csv.
    dialog->selectFile(dir.filePath("report"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    // The accept button is found by its role, since its caption can vary with language and
    // platform.
    for (QAbstractButton* button : buttons->buttons()) {
      if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) button->click();
    }
  });
  const auto chosen = prompter_.AskSaveFile(spec);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(QString::fromStdString(*chosen), dir.filePath("report.csv"));
  EXPECT_EQ(filters, QStringList({"CSV ファイル (*.csv)", "すべてのファイル (*.*)"}));
  // A new name is not asked about again: the save dialog was the question.
  EXPECT_EQ(OpenMessageBox(), nullptr);

  // An existing file: Qt's confirmation asks before it is replaced. No keeps the dialog open,
  // Yes takes the file; the file itself is not touched by the dialog.
  QFile existing(dir.filePath("old.csv"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("old");
  existing.close();
  QStringList asked;
  // Clicking accept on an existing file opens the confirmation and does not return until that is
  // answered. Callers therefore queue the answer first.
  auto accept = [](QFileDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    for (QAbstractButton* button : buttons->buttons()) {
      if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) button->click();
    }
  };
  // The steps run from the outside in: accept, answer No, choose the file again, accept, answer
  // Yes. Each Later stands before the call that blocks, so the code reads in a different order
  // from the one it runs in.
  Later([&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(dir.path());
    dialog->selectFile(dir.filePath("old.csv"));
    Later([&] {
      QMessageBox* box = OpenMessageBox();
      ASSERT_NE(box, nullptr);
      asked << box->text();
      box->button(QMessageBox::No)->click();
      // Still in the file dialog: choose the same file again and say Yes this time.
      Later([&] {
        auto* again = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(again, nullptr);
        again->selectFile(dir.filePath("old.csv"));
        Later([&] {
          QMessageBox* second = OpenMessageBox();
          ASSERT_NE(second, nullptr);
          asked << second->text();
          second->button(QMessageBox::Yes)->click();
        });
        accept(again);
      });
    });
    accept(dialog);
  });
  const auto replaced = prompter_.AskSaveFile(spec);
  ASSERT_TRUE(replaced.has_value());
  EXPECT_EQ(QString::fromStdString(*replaced), dir.filePath("old.csv"));
  // Fatal if it fails, because asked[0] is read next. Two entries show that the second attempt was
  // confirmed anew.
  ASSERT_EQ(asked.size(), 2);
  EXPECT_TRUE(asked[0].contains("old.csv")) << asked[0].toStdString();
  QFile kept(dir.filePath("old.csv"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  // Even after Yes the old content is there: the prompter only returns the path, and writing is
  // left to the caller.
  EXPECT_EQ(kept.readAll(), QByteArray("old"));

  // The next dialog opens in the folder the last one was left in.
  QString opened_in;
  // Sets no folder this time, so the directory it reads is the one the prompter chose. It is read
  // before reject() closes the dialog.
  Later([&opened_in] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    opened_in = dialog->directory().absolutePath();
    dialog->reject();
  });
  // A rejected dialog gives no path at all, not an empty one.
  EXPECT_FALSE(prompter_.AskSaveFile(spec).has_value());
  EXPECT_EQ(opened_in, QDir(dir.path()).absolutePath());
}

}  // namespace
}  // namespace tallyroll
