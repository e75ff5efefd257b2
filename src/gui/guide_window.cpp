/*
 * Shows installed Markdown pages in a small browser dialog with back, forward and contents
 * buttons. OpenGuide is the way in, for callers and for the F1 shortcut alike: it checks that the
 * page exists, then loads it and brings the window to the front. A static guarded pointer carries
 * the window from one call to the next, and the browser's own history drives the back and forward
 * buttons.
 */
#include "gui/guide_window.h"

#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/guide_pages.h"
#include "platform/paths.h"

namespace tallyroll {
namespace {

class GuideWindow : public QDialog {
 public:
  explicit GuideWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tallyroll 使い方ガイド"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* back = new QPushButton(QStringLiteral("戻る(&B)"), this);
    auto* forward = new QPushButton(QStringLiteral("進む(&F)"), this);
    auto* contents = new QPushButton(QStringLiteral("目次(&C)"), this);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addWidget(contents);
    bar->addStretch();
    bar->addWidget(close);
    layout->addLayout(bar);
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_, 1);
    // Nothing has been visited yet; from here on the browser's availability signals switch both
    // buttons.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents, &QPushButton::clicked, this, [this] { Show(QStringLiteral("README")); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    FitToScreen();
  }

  void Show(const QString& page) {
    // The type is given outright, so the page is parsed as Markdown whatever the suffix suggests.
    // Each new source also enters the history behind the back button.
    browser_->setSource(QUrl::fromLocalFile(GuideFolder() + page + QStringLiteral(".md")),
                        QTextDocument::MarkdownResource);
  }

 private:
  // A reading size that stays inside the screen the window opens on, frame included.
  void FitToScreen() {
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 600);
    constexpr int kFrameAllowance = 48;
    // On the 1024x600 fallback this gives 820 x 492: the width limit of 921 does not bite, while
    // the height is 540 - 48.
    resize(std::min(820, area.width() * 9 / 10),
           std::min(720, area.height() * 9 / 10 - kFrameAllowance));
    move(area.center() - rect().center());
  }

  QTextBrowser* browser_;
};

// The pointer turns null by itself when the window is destroyed, whether after closing or along
// with its parent. It is returned by reference so that OpenGuide can store a new window in it.
QPointer<GuideWindow>& OpenWindow() {
  static QPointer<GuideWindow> window;
  return window;
}

}  // namespace

// README.md marks a usable guide, and the contents button relies on it being there.
QString GuideFolder() {
  const QString folder = QString::fromStdString(ShippedDataFolder()) + QStringLiteral("guide/");
  return QFileInfo::exists(folder + QStringLiteral("README.md")) ? folder : QString();
}

bool OpenGuide(QWidget* parent, const QString& page) {
  const QString folder = GuideFolder();
  // Checked before the window is touched, so a missing page leaves an open guide as it was.
  if (folder.isEmpty() || !QFileInfo::exists(folder + page + QStringLiteral(".md"))) return false;
  QPointer<GuideWindow>& window = OpenWindow();
  // A guide owned by another window would be blocked while a modal dialog asks for it.
  if (window && window->parentWidget() != parent) window->close();
  if (!window) window = new GuideWindow(parent);
  window->Show(page);
  window->show();
  window->raise();
  window->activateWindow();
  return true;
}

QString GuidePageForTemplate(int template_id) {
  return QString::fromUtf8(GuidePageOf(template_id));
}

// The shortcut is a child of `window` and dies with it, so the captured pointer cannot outlive its
// target. With a page that is not installed, F1 does nothing.
void AddGuideShortcut(QWidget* window, const QString& page) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, window,
                   [window, page] { OpenGuide(window, page); });
}

}  // namespace tallyroll
