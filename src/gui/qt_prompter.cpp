#include "gui/qt_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <exception>

#include "gui/dialog_window.h"
#include "gui/guide_window.h"
#include "gui/open_windows.h"
#include "gui/screen_fit.h"
#include "gui/task_progress_window.h"
#include "platform/dialog.h"
#include "platform/paths.h"

namespace tallyroll {
namespace {

QString ToQt(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Windows pumped closer together than this only return: a computation that pumps after every
// small step would otherwise spend its time repainting.
constexpr qint64 kPumpIntervalMs = 10;

QStringList NameFilters(const FileDialogSpec& spec) {
  QStringList filters;
  for (const FileFilter& filter : spec.filters) filters << ToQt(filter.caption);
  return filters;
}

}  // namespace

QtPrompter::QtPrompter() {
  previous_hook_ = SetPumpHook([this] { Pump(); });
  InstallScreenFit();
}

QtPrompter::~QtPrompter() {
  CloseModelessFrom(0);
  SetPumpHook(std::move(previous_hook_));
}

QWidget* QtPrompter::Owner() const {
  return ActiveWindow();
}

const GuiFonts& QtPrompter::FontsFor(const Dialog& first) {
  if (!fonts_) {
    const QFont desktop = QApplication::font();
    const DialogTemplate& tpl = first.templ();
    // Room for the window frame and, with a menu, the menu bar and the status bar.
    const int menu = tpl.menu != 0 ? 2 * (QFontMetrics(desktop).height() + 8) : 0;
    QSize available;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      available = screen->availableGeometry().size();
    }
    fonts_ = ChooseFonts(desktop, QSize(tpl.width, tpl.height), QSize(16, 40 + menu), available);
  }
  return *fonts_;
}

void QtPrompter::ShowMessage(std::string_view text) {
  // The main window's status bar keeps the last outcome after the box has gone.
  last_outcome_ = ToQt(text);
  for (DialogWindow* window : OpenWindows()) {
    if (window->status_bar()) window->ShowOutcome(last_outcome_);
  }
  SyncOpenWindows();
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(ProgramName()), ToQt(text),
                  QMessageBox::Ok, Owner());
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool QtPrompter::ShowGuide(std::string_view page) {
  return OpenGuide(Owner(), ToQt(page));
}

bool QtPrompter::AskYesNo(std::string_view text) {
  SyncOpenWindows();
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(ProgramName()), ToQt(text),
                  QMessageBox::Yes | QMessageBox::No, Owner());
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Yes);
  box.exec();
  // Closing the box without an answer counts as No.
  return box.clickedButton() == box.button(QMessageBox::Yes);
}

YesNoCancel QtPrompter::AskYesNoCancel(std::string_view text) {
  SyncOpenWindows();
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(ProgramName()), ToQt(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Owner());
  box.setTextFormat(Qt::PlainText);
  box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
  box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);
  box.exec();
  // Closing the box without an answer changes nothing.
  if (box.clickedButton() == box.button(QMessageBox::Yes)) return YesNoCancel::kYes;
  if (box.clickedButton() == box.button(QMessageBox::No)) return YesNoCancel::kNo;
  return YesNoCancel::kCancel;
}

std::optional<std::string> QtPrompter::AskSaveFile(const FileDialogSpec& spec) {
  SyncOpenWindows();
  QFileDialog dialog(Owner());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Qt's own confirmation asks before an existing file is replaced. A new name typed into a
  // save dialog is its own answer: nobody is asked whether to create it.
  dialog.setNameFilters(NameFilters(spec));
  dialog.setDefaultSuffix(ToQt(spec.default_extension));
  // The dialogs open in the folder the last one was left in.
  if (!last_folder_.isEmpty()) dialog.setDirectory(last_folder_);
  if (!spec.initial_name.empty()) dialog.selectFile(ToQt(spec.initial_name));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().first();
  last_folder_ = QFileInfo(path).absolutePath();
  return path.toStdString();
}

std::vector<std::string> QtPrompter::AskOpenFiles(const FileDialogSpec& spec) {
  SyncOpenWindows();
  QFileDialog dialog(Owner());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilters(NameFilters(spec));
  dialog.setDefaultSuffix(ToQt(spec.default_extension));
  if (!last_folder_.isEmpty()) dialog.setDirectory(last_folder_);
  std::vector<std::string> files;
  if (dialog.exec() == QDialog::Accepted) {
    for (const QString& file : dialog.selectedFiles()) files.push_back(file.toStdString());
    if (!files.empty()) last_folder_ = QFileInfo(dialog.selectedFiles().first()).absolutePath();
  }
  return files;
}

int QtPrompter::RunModal(Dialog& dialog) {
  if (!QApplication::instance()) return -1;  // no window can be made
  auto window =
      std::make_unique<DialogWindow>(dialog, FontsFor(dialog), DialogWindow::Mode::kModal, Owner());
  const int depth = ++modal_depth_;
  // The dialog fills its controls before the window shows, so it never shows half-built views;
  // a dialog that ends itself there (a failed load) never shows at all.
  try {
    dialog.Initialize();
  } catch (const std::exception& error) {
    ShowMessage(error.what());
    if (!dialog.ended()) dialog.EndDialog(-1);
  }
  if (!dialog.ended()) {
    if (window->status_bar() && !last_outcome_.isEmpty()) window->ShowOutcome(last_outcome_);
    window->Open();
    window->RunUntilEnded();
  }
  // Modeless windows opened during the run belong to this dialog and go with it.
  CloseModelessFrom(depth);
  --modal_depth_;
  if (window->isVisible()) window->StorePlacement();
  window->hide();
  window.reset();
  SyncOpenWindows();
  return dialog.end_code();
}

void QtPrompter::OpenModeless(Dialog& dialog) {
  auto it = modeless_.find(&dialog);
  if (it == modeless_.end()) {
    // Without an owner: it may outlive the window it was opened over.
    auto window = std::make_unique<DialogWindow>(dialog, FontsFor(dialog),
                                                 DialogWindow::Mode::kModeless, nullptr);
    if (QWidget* owner = Owner()) {
      // Kept above the window it was opened over, as an owned window is.
      window->winId();
      if (window->windowHandle() && owner->windowHandle()) {
        window->windowHandle()->setTransientParent(owner->windowHandle());
      }
    }
    it = modeless_.emplace(&dialog, Modeless{std::move(window), modal_depth_}).first;
  }
  it->second.window->Open();
  // The caller is about to be busy: let the window appear and paint now.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtPrompter::CloseModeless(Dialog& dialog) {
  auto it = modeless_.find(&dialog);
  if (it == modeless_.end()) return;
  std::unique_ptr<DialogWindow> window = std::move(it->second.window);
  modeless_.erase(it);
  window->hide();
}

void QtPrompter::CloseModelessFrom(int depth) {
  for (auto it = modeless_.begin(); it != modeless_.end();) {
    if (it->second.depth >= depth) {
      it->second.window->hide();
      it = modeless_.erase(it);
    } else {
      ++it;
    }
  }
}

void QtPrompter::RunWithProgress(std::string_view caption,
                                 const std::function<void(TaskProgress&)>& work) {
  SyncOpenWindows();
  RunWithProgressWindow(Owner(), caption, work);
  SyncOpenWindows();
}

void QtPrompter::Pump() {
  // Work running under RunWithProgress is on a worker thread: the windows are not its own.
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
  if (since_pump_.isValid() && since_pump_.elapsed() < kPumpIntervalMs) return;
  QCoreApplication::processEvents();
  SyncOpenWindows();
  since_pump_.start();
}

}  // namespace tallyroll
