// A top-level window for a dialog: its view, the menu bar of its template, the caption, the
// keys Enter and Esc, the close box, and the local loop that runs until the dialog has ended.
#pragma once

#include <QDialog>

#include "gui/gui_fonts.h"

class QEventLoop;
class QMenuBar;
class QScrollArea;
class QStatusBar;

namespace tallyroll {

class Dialog;
class DialogView;
struct MenuTemplate;

// A resizable window first opens at its template size or this share of the screen's available
// area, whichever is larger, never larger than that area (frame included); it can be made no
// smaller than kSmallestWidth x kSmallestHeight, which fits 1024x600.
inline constexpr double kFirstScreenShare = 0.85;
inline constexpr int kSmallestWidth = 800, kSmallestHeight = 480;

class DialogWindow : public QDialog {
  Q_OBJECT

 public:
  enum class Mode {
    kModal,     // blocks the windows under it; Enter, Esc and the close box go to the dialog
    kModeless,  // the progress window: no close box, no keys
  };

  DialogWindow(Dialog& dialog, const GuiFonts& fonts, Mode mode, QWidget* parent = nullptr);
  ~DialogWindow() override;

  Dialog& dialog() const { return dialog_; }
  DialogView* view() const { return view_; }
  QMenuBar* menu_bar() const { return menu_bar_; }
  // The main window's status bar: the draws on display and the outcome of the last command.
  QStatusBar* status_bar() const { return status_bar_; }
  void ShowOutcome(const QString& text);
  Mode mode() const { return mode_; }

  // Shows the window as long as its dialog wants to be seen.
  void Open();
  // Copies what changed in the models into the window.
  void Sync();
  // Runs a local event loop until the dialog has ended.
  void RunUntilEnded();
  // Ends the local loop once the dialog has ended.
  void QuitIfEnded();

  // The caption of the item that stands in for the system menu's About entry; empty when the
  // window offers none.
  QString system_item_caption() const;

  // The scroll area around a view that grows with the window, or null for a fixed dialog.
  QScrollArea* scroll_area() const { return scroll_; }
  // The scroll area around the view of a fixed dialog, or null for one that grows.
  QScrollArea* content_area() const { return content_; }
  // A resizable window's first size: see kFirstScreenShare.
  QSize sizeHint() const override;
  // Writes where the window stands into its dialog, for the settings.
  void StorePlacement();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The dialog always knows where its window stands, so that a save made while the window is
  // open writes the place the user sees.
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Keeps the wheel over a control of the view from scrolling the whole window.
  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  void reject() override;

 private:
  void BuildMenu(const MenuTemplate& menu);
  void PlaceFirstTime();
  // A dialog of a fixed template: as large as its view, as far as the screen has room.
  void FitContent();
  void ShowSystemMenu(const QPoint& global_pos);

  Dialog& dialog_;
  Mode mode_;
  DialogView* view_;
  QMenuBar* menu_bar_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QScrollArea* content_ = nullptr;
  QStatusBar* status_bar_ = nullptr;
  QString outcome_;
  QPoint frame_offset_;  // the client area's top left within the frame
  QEventLoop* loop_ = nullptr;
  bool open_ = false;
  std::uint64_t synced_revision_ = 0;
};

}  // namespace tallyroll
