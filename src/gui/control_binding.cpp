/*
 * Ties each control model of a dialog to a Qt widget, in both directions. MakeBinding picks the
 * binding for a template entry; the widget then gets its texts and states from the model in Sync,
 * and its signals go back through Act as user actions on the dialog. Signals that a sync itself
 * raises are dropped while Syncing() holds, or the two directions would feed each other.
 * Connections end with their widget but their lambdas hold the binding, so a binding has to live
 * as long as its widget can still send signals.
 */
#include "gui/control_binding.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <string>

#include "gui/app_icon.h"
#include "gui/dialog_view.h"
#include "gui/list_box_model.h"
#include "gui/open_windows.h"
#include "gui/spin_buttons.h"
#include "gui/tab_frame.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "res/templates.h"

namespace tallyroll {

// The derived class makes the widget as a child of the view and hands it in. No text or state is
// set here; those come with the first Sync.
ControlBinding::ControlBinding(DialogView& view, Control& model, QWidget* widget)
    : view_(view), model_(model), widget_(widget) {}

// Forgetting the synced revision makes the next Sync compare widget and model again even when the
// action left the model's revision as it was. Without this, a check box that toggled itself on a
// click the dialog ignored would keep the wrong state.
void ControlBinding::Act(const std::function<void(Dialog&)>& action) {
  if (Syncing()) return;
  synced_revision_ = 0;
  view_.Act(action);
}

// Puts the access key behind the caption: "Start" with the key S becomes "Start(&S)", which Qt
// shows with the S underlined. An empty caption stays empty, so that no lone key appears.
QString ControlBinding::Shown(const QString& caption) const {
  if (mnemonic_ == 0 || caption.isEmpty()) return caption;
  return caption + QStringLiteral("(&") + QLatin1Char(mnemonic_) + QLatin1Char(')');
}

// Cheap to call often: an unchanged revision ends it at once. The revision is noted before the
// content is written, so a change made to the model meanwhile is picked up by the next call.
void ControlBinding::Sync() {
  if (synced_revision_ == model_.revision()) return;
  synced_revision_ = model_.revision();
  SyncContent();
  if (widget_->isEnabled() != model_.enabled()) widget_->setEnabled(model_.enabled());
  // isHidden() tells whether the widget itself was hidden, while isVisible() is also false as long
  // as the window is not shown. Being equal to visible() therefore means that the two disagree.
  if (widget_->isHidden() == model_.visible()) widget_->setVisible(model_.visible());
}

namespace {

QString ToQt(const std::string& text) {
  // The length is passed along, so a zero byte inside the text does not cut it short.
  return QString::fromUtf8(text.data(), text.size());
}

// Edits keep CR LF line ends, as the dialogs' texts do; widgets want LF.
QString ToQtLines(const std::string& text) {
  return ToQt(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Expects bare LF line ends, as toPlainText() gives them; a CR LF already in the text would come
// out as CR CR LF.
std::string FromQtLines(const QString& text) {
  QString lines = text;
  lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return lines.toStdString();
}

// Focus that moves into a menu or a pop-up does not leave the control.
bool LeavesControl(const QFocusEvent* event) {
  return event->reason() != Qt::PopupFocusReason && event->reason() != Qt::MenuBarFocusReason;
}

// Calls a function when the watched widget loses the focus, or on the arrow keys.
class WidgetWatcher : public QObject {
 public:
  // The parent owns the watcher and deletes it. Either function may be left empty, and its events
  // then pass by unnoticed.
  WidgetWatcher(QObject* parent, std::function<void()> focus_lost,
                std::function<bool(int key)> key = {})
      : QObject(parent), focus_lost_(std::move(focus_lost)), key_(std::move(key)) {}

  // The key function sees each key press and picks its own keys; returning true swallows the key
  // before the widget gets it. A focus loss is passed on in any case, since the widget has to
  // handle it too.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut && focus_lost_ &&
        LeavesControl(static_cast<QFocusEvent*>(event))) {
      focus_lost_();
    } else if (event->type() == QEvent::KeyPress && key_) {
      if (key_(static_cast<QKeyEvent*>(event)->key())) return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> focus_lost_;
  std::function<bool(int)> key_;
};

// ---------------------------------------------------------------------------------------------

class StaticBinding : public ControlBinding {
 public:
  StaticBinding(DialogView& view, Control& model, const ControlTemplate& tpl)
      : ControlBinding(view, model, new QLabel(&view)) {
    label_ = static_cast<QLabel*>(widget());
    // Plain text keeps Qt from taking a text with angle brackets for markup.
    label_->setTextFormat(Qt::PlainText);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Fixed-width text keeps its own lines so that its columns stay aligned. Other labels wrap
    // when the template leaves room for two lines: with a font height of 16 a label 32 pixels high
    // wraps, one of 31 does not.
    if (tpl.monospace) {
      label_->setFont(view.fonts().mono);
    } else if (view.units().Y(tpl.height) >= 2 * label_->fontMetrics().height()) {
      label_->setWordWrap(true);
    }
  }

 protected:
  void SyncContent() override {
    const QString text = Shown(ToQtLines(model().text()));
    if (label_->text() != text) label_->setText(text);
  }

 private:
  QLabel* label_;
};

// Icon 128, drawn at the size the template gives it.
class IconBinding : public ControlBinding {
 public:
  IconBinding(DialogView& view, Control& model, const ControlTemplate& tpl)
      : ControlBinding(view, model, new QLabel(&view)) {
    auto* label = static_cast<QLabel*>(widget());
    const QRect rect = view.units().Rect(tpl.x, tpl.y, tpl.width, tpl.height);
    // The shorter side keeps the icon square and inside its place: 40 by 32 pixels give an icon of
    // 32.
    const int side = std::min(rect.width(), rect.height());
    label->setPixmap(AppIcon().pixmap(side, side));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void SyncContent() override {}
};

class GroupBoxBinding : public ControlBinding {
 public:
  GroupBoxBinding(DialogView& view, Control& model)
      : ControlBinding(view, model, new QGroupBox(&view)) {
    box_ = static_cast<QGroupBox*>(widget());
    // Clicks on the frame go through to what lies beneath it.
    box_->setAttribute(Qt::WA_TransparentForMouseEvents);
    box_->lower();  // a frame never covers the controls inside it
  }

 protected:
  void SyncContent() override {
    const QString text = ToQt(model().text());
    if (box_->title() != text) box_->setTitle(text);
  }

 private:
  QGroupBox* box_;
};

class ButtonBinding : public ControlBinding {
 public:
  ButtonBinding(DialogView& view, Control& model)
      : ControlBinding(view, model, new QPushButton(&view)) {
    button_ = static_cast<QPushButton*>(widget());
    button_->setAutoDefault(false);  // the window decides what Enter does
    const int id = model.id();
    // Just the id goes into the action, and the dialog looks up and handles the control itself.
    // The button changes nothing in the model.
    QObject::connect(button_, &QPushButton::clicked, button_,
                     [this, id] { Act([id](Dialog& d) { d.UserClick(id); }); });
  }

 protected:
  void SyncContent() override {
    const QString text = Shown(ToQt(model().text()));
    if (button_->text() != text) button_->setText(text);
  }

 private:
  QPushButton* button_;
};

// Check boxes, push-like check boxes and radio buttons: the model owns the state, the widget's
// own toggling is overwritten by the next sync.
class CheckBinding : public ControlBinding {
 public:
  CheckBinding(DialogView& view, CheckControl& model, QAbstractButton* button)
      : ControlBinding(view, model, button), check_(model), button_(button) {
    // Qt would otherwise treat the radio buttons of one parent as a single group and uncheck the
    // others on a click, whatever groups the dialog has.
    button_->setAutoExclusive(false);  // the dialog groups its radios itself
    if (auto* push = qobject_cast<QPushButton*>(button_)) {
      push->setCheckable(true);
      push->setAutoDefault(false);
      // A pressed button is filled with the selection colour, not just drawn a little darker.
      push->setStyleSheet(
          QStringLiteral("QPushButton:checked { background-color: palette(highlight);"
                         " color: palette(highlighted-text); font-weight: bold;"
                         " border: 1px solid palette(dark); }"));
    }
    // By the time clicked arrives, Qt has toggled the button already. Act clears the synced
    // revision, so the next sync puts back the state the model has after the dialog's own
    // handling.
    const int id = model.id();
    QObject::connect(button_, &QAbstractButton::clicked, button_,
                     [this, id] { Act([id](Dialog& d) { d.UserClick(id); }); });
  }

 protected:
  void SyncContent() override {
    const QString text = Shown(ToQt(check_.text()));
    if (button_->text() != text) button_->setText(text);
    if (auto* box = qobject_cast<QCheckBox*>(button_)) {
      // 0 is unchecked, 1 checked, and every other value the third, partial state.
      const Qt::CheckState state = check_.check() == 0   ? Qt::Unchecked
                                   : check_.check() == 1 ? Qt::Checked
                                                         : Qt::PartiallyChecked;
      // A box stays two-state until the model asks for the partial state, so that clicks do not
      // cycle through a state the dialog does not use.
      if (state == Qt::PartiallyChecked) box->setTristate(true);
      if (box->checkState() != state) box->setCheckState(state);
    } else if (button_->isChecked() != (check_.check() != 0)) {
      // Radio buttons and push buttons know two states, so any value but 0 shows as pressed.
      button_->setChecked(check_.check() != 0);
    }
  }

 private:
  CheckControl& check_;
  QAbstractButton* button_;
};

class LineEditBinding : public ControlBinding {
 public:
  // Typing goes straight into the model, but the dialog hears of it through UserSetText when the
  // value is applied: on Enter or when the focus leaves. applied_ says that the text now shown has
  // been applied by Enter.
  LineEditBinding(DialogView& view, EditControl& model)
      : ControlBinding(view, model, new QLineEdit(&view)), edit_model_(model) {
    edit_ = static_cast<QLineEdit*>(widget());
    edit_->setReadOnly((model.style() & kEditReadOnly) != 0);
    if (model.style() & kEditPassword) edit_->setEchoMode(QLineEdit::Password);
    if (model.style() & kEditNumber) {
      // Only digits can be typed; texts the dialog sets (such as "-1") are shown as they are.
      edit_->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit_));
    }
    EditControl* edit_model = &model;
    const int id = model.id();
    // textEdited comes from the user's editing and not from setText. The model follows each
    // keystroke, so code that reads the edit before the value is applied gets the text on screen.
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this, edit_model](const QString& text) {
      if (Syncing()) return;
      applied_ = false;
      edit_model->SetText(text.toStdString());
    });
    // The flag is set before the action runs, because the action may move the focus, and the focus
    // loss raised inside it would apply the same text again. The text is read when the action is
    // carried out.
    auto apply = [this, id] {
      applied_ = true;
      QLineEdit* edit = edit_;
      Act([edit, id](Dialog& d) { d.UserSetText(id, edit->text().toStdString()); });
    };
    // Enter applies the value as leaving the edit does, and the window decides whether it also
    // presses OK; leaving afterwards does not apply the same value a second time.
    edit_->installEventFilter(new WidgetWatcher(
        edit_,
        [this, apply] {
          // Typing 12, pressing Enter and leaving applies once: Enter sets the flag, leaving finds
          // it set and clears it. Typing on after Enter clears it as well, so that leaving applies
          // the new text. Leaving an edit nobody touched applies its text too.
          if (!applied_) apply();
          applied_ = false;
        },
        [apply](int key) {
          if (key == Qt::Key_Return || key == Qt::Key_Enter) apply();
          return false;
        }));
  }

 protected:
  void SyncContent() override {
    // A limit of 0 or less stands for no limit of its own, and 32767 is QLineEdit's default. The
    // length is set before the text, since setText cuts at the length in force: after a rise from
    // 2 to 5, "12345" would otherwise arrive as "12".
    const int limit = edit_model_.limit() > 0 ? edit_model_.limit() : 32767;
    if (edit_->maxLength() != limit) edit_->setMaxLength(limit);
    const QString text = ToQt(edit_model_.text());
    // Setting the text moves the caret to the end and drops the selection and the undo history, so
    // a text that is already there is left alone while the user types.
    if (edit_->text() != text) edit_->setText(text);
  }

 private:
  EditControl& edit_model_;
  QLineEdit* edit_;
  bool applied_ = false;
};

class TextEditBinding : public ControlBinding {
 public:
  TextEditBinding(DialogView& view, EditControl& model)
      : ControlBinding(view, model, new QPlainTextEdit(&view)), edit_model_(model) {
    edit_ = static_cast<QPlainTextEdit*>(widget());
    edit_->setReadOnly((model.style() & kEditReadOnly) != 0);
    // Tab moves on to the next control, as in the other edits, and is not typed into the text.
    edit_->setTabChangesFocus(true);
    EditControl* edit_model = &model;
    QPlainTextEdit* edit = edit_;
    const int id = model.id();
    // Unlike textEdited, textChanged is also raised by setPlainText, so the check for a running
    // sync keeps the model's own text from being written back to it.
    QObject::connect(edit_, &QPlainTextEdit::textChanged, edit_, [edit_model, edit] {
      if (!Syncing()) edit_model->SetText(FromQtLines(edit->toPlainText()));
    });
    // Enter is a line break here, so there is no key function: the text is applied when the focus
    // leaves.
    edit_->installEventFilter(new WidgetWatcher(edit_, [this, edit, id] {
      Act([edit, id](Dialog& d) { d.UserSetText(id, FromQtLines(edit->toPlainText())); });
    }));
  }

 protected:
  void SyncContent() override {
    const QString text = ToQtLines(edit_model_.text());
    // Compared with LF line ends on both sides; with the model's CR LF each sync would find a
    // difference and throw the caret back to the start.
    if (edit_->toPlainText() != text) edit_->setPlainText(text);
  }

 private:
  EditControl& edit_model_;
  QPlainTextEdit* edit_;
};

// Every row of a list has the same size, so that a view of many thousand rows never measures
// them one by one.
class UniformRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The view goes on using its old layout until it is laid out again, which SizeRows does right
  // after this call.
  void SetRowSize(QSize size) { size_ = size; }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return size_; }

 private:
  QSize size_;
};

class ListBoxBinding : public ControlBinding {
 public:
  // The row width depends on the width of the list, so it is worked out again when the list is
  // resized.
  void Relayout() override { SizeRows(); }
  // Lists show whole rows: the height is the frame plus a whole number of rows.
  QRect Fit(const QRect& rect) const override {
    const int frame = 2 * view_->frameWidth();
    // With a frame of 2 pixels in all and rows of 16, a height of 100 gives (100 - 2) / 16 = 6
    // rows and is cut to 98. At least one row is counted, but the result is never higher than the
    // space given: a height of 10 stays 10.
    const int rows = std::max(1, (rect.height() - frame) / std::max(1, row_height_));
    QRect fitted = rect;
    fitted.setHeight(std::min(rect.height(), frame + rows * row_height_));
    return fitted;
  }

  ListBoxBinding(DialogView& view, ListBoxControl& model, const ControlTemplate& tpl)
      : ControlBinding(view, model, new QListView(&view)), list_(model) {
    view_ = static_cast<QListView*>(widget());
    view_->setFont(tpl.monospace ? view.fonts().mono : view.fonts().ui);
    view_->setUniformItemSizes(true);
    // All rows are laid out in one go rather than in batches, so that a sync can scroll to a far
    // row right away.
    view_->setLayoutMode(QListView::SinglePass);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setTextElideMode(Qt::ElideNone);
    view_->setWordWrap(false);
    // A clipped list cuts long texts off at its edge; the others get a horizontal scroll bar when
    // a row is wider than the list.
    clipped_ = (model.style() & kListClipped) != 0;
    view_->setHorizontalScrollBarPolicy(clipped_ ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    const unsigned style = model.style();
    // When several of these flags are set, the first one tested wins; with none of them the list
    // takes a single selection.
    view_->setSelectionMode(style & kListNoSelect   ? QAbstractItemView::NoSelection
                            : style & kListMultiple ? QAbstractItemView::MultiSelection
                            : style & kListExtended ? QAbstractItemView::ExtendedSelection
                                                    : QAbstractItemView::SingleSelection);
    row_height_ = tpl.monospace ? view.fonts().mono_row_height : view_->fontMetrics().height();
    delegate_ = new UniformRowDelegate(view_);
    delegate_->SetRowSize(QSize(1, row_height_));
    view_->setItemDelegate(delegate_);
    model_ = new ListBoxModel(view_);
    view_->setModel(model_);

    const int id = model.id();
    // setModel gives the view a new selection model, so this connection has to come after it, and
    // setting another model later would leave it behind on the old one.
    QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, view_,
                     [this, id] {
                       if (Syncing()) return;
                       std::vector<int> rows = SelectedRows();
                       // The caret stays where the user put it, not on the last selected row.
                       user_selecting_ = true;
                       Act([id, rows](Dialog& d) { d.UserSelect(id, rows); });
                       user_selecting_ = false;
                     });
    QObject::connect(view_, &QListView::doubleClicked, view_,
                     [this, id] { Act([id](Dialog& d) { d.UserDoubleClick(id); }); });
    QObject::connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, view_, [this] {
      // The user scrolled: the model learns its new first row without a notification.
      if (Syncing()) return;
      // The row at the top left corner of the visible part is the first row; an empty list has
      // none there. It is noted in applied_top_ as well, so that the next sync does not scroll to
      // where the list already stands.
      const QModelIndex top = view_->indexAt(QPoint(0, 0));
      if (top.isValid()) {
        applied_top_ = top.row();
        list_.SetTopIndex(top.row());
      }
    });
  }

 protected:
  void SyncContent() override {
    // The order matters: rows first, as selection and scrolling refer to them, then their size,
    // then the selection. The first row comes last, so that when it is applied it has the final
    // word over the scrolling that brought the caret into view.
    const bool changed = model_->SetRows(list_.items());
    rows_reset_ = changed;
    if (changed) SizeRows();
    SyncSelection();
    if (list_.top_index() != applied_top_ || changed) {
      applied_top_ = list_.top_index();
      // An empty or shortened list may have no such row to scroll to.
      if (applied_top_ < model_->rowCount()) {
        view_->scrollTo(model_->index(applied_top_), QAbstractItemView::PositionAtTop);
      }
    }
  }

 private:
  // Rows as wide as the widest text, and never narrower than the list, so that a selected row
  // is highlighted across the whole list. A clipped list keeps its rows at its own width, so
  // there is nothing to scroll to.
  void SizeRows() {
    // Room for the vertical scroll bar is taken off whether it shows or not. A list 200 wide with
    // a frame of 1 and a bar of 16 gives 182; a widest text of 300 makes the rows 300 + 8 = 308
    // wide.
    int width =
        view_->width() - 2 * view_->frameWidth() - view_->verticalScrollBar()->sizeHint().width();
    if (!clipped_ && model_->widest_row() >= 0) {
      const QString widest = ToQt(model_->rows()[model_->widest_row()]);
      width = std::max(width, view_->fontMetrics().horizontalAdvance(widest) + 8);
    }
    delegate_->SetRowSize(QSize(std::max(width, 1), row_height_));
    view_->doItemsLayout();
  }

  // Qt returns the selected indexes in no particular order; sorted, they can be compared with the
  // model's list.
  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedIndexes()) {
      rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  void SyncSelection() {
    QItemSelectionModel* selection = view_->selectionModel();
    const std::vector<int> wanted = list_.SelectedItems();
    if (wanted != SelectedRows()) {
      QItemSelection ranges;
      // Neighbouring rows are joined into one range, so that selecting thousands of rows stays
      // fast: 2, 3, 4, 7 becomes 2 to 4 and 7 to 7. This relies on the wanted rows being in
      // ascending order.
      for (std::size_t i = 0; i < wanted.size();) {
        std::size_t j = i;
        while (j + 1 < wanted.size() && wanted[j + 1] == wanted[j] + 1) ++j;
        ranges.select(model_->index(wanted[i]), model_->index(wanted[j]));
        i = j + 1;
      }
      selection->select(ranges, QItemSelectionModel::ClearAndSelect);
    }
    // The caret follows the model when the dialog moved it, and is brought into view.
    const int caret = list_.cur_sel();
    if (caret != applied_cur_ || rows_reset_) {
      // Noted even when the caret is not moved below, so that a later sync does not catch up on it
      // and pull the caret away from where the user put it.
      applied_cur_ = caret;
      if (!user_selecting_) {
        const bool valid = caret >= 0 && caret < model_->rowCount();
        // NoUpdate moves the caret without touching the selection just set. A caret of -1 or
        // beyond the last row clears the current row.
        selection->setCurrentIndex(valid ? model_->index(caret) : QModelIndex(),
                                   QItemSelectionModel::NoUpdate);
        if (valid) view_->scrollTo(model_->index(caret), QAbstractItemView::EnsureVisible);
      }
    }
  }

  ListBoxControl& list_;
  QListView* view_;
  ListBoxModel* model_;
  UniformRowDelegate* delegate_;
  int row_height_ = 0;
  int applied_top_ = 0;
  int applied_cur_ = -1;
  bool rows_reset_ = false;
  bool user_selecting_ = false;
  bool clipped_ = false;
};

class SpinBinding : public ControlBinding {
 public:
  SpinBinding(DialogView& view, SpinControl& model)
      : ControlBinding(view, model, new SpinButtons(&view)) {
    auto* buttons = static_cast<SpinButtons*>(widget());
    SpinControl* spin = &model;
    const int id = model.id();
    // The range is read at each step, as the dialog may change it. With 1 to 43 the upper arrow
    // gives +1; with a range from 100 down to 0 it gives -1.
    auto step = [this, spin, id](int direction) {
      // The upper arrow moves towards the upper end of the range, as it does on a reversed one.
      const int delta = spin->upper() >= spin->lower() ? direction : -direction;
      Act([id, delta](Dialog& d) { d.UserSpin(id, delta); });
    };
    QObject::connect(buttons, &SpinButtons::stepped, buttons, step);
    // The arrow keys in the buddy edit step the spin as well.
    if (model.buddy()) {
      // The buddy's widget has to exist by now, so its binding must be made before the spin's;
      // otherwise the arrow keys do nothing here.
      if (QWidget* buddy = view.WidgetFor(model.buddy()->id())) {
        // Qt asks the filter installed last first, so this one sees the keys before the edit's own
        // watcher. It swallows Up and Down and lets the rest through, Enter among them. The focus
        // function is empty, as the edit's watcher deals with that.
        buddy->installEventFilter(new WidgetWatcher(buddy, {}, [step](int key) {
          if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
          step(key == Qt::Key_Up ? +1 : -1);
          return true;
        }));
      }
    }
  }

 protected:
  // The arrows show nothing of the model; the buddy edit shows the position.
  void SyncContent() override {}
};

class TabBinding : public ControlBinding {
 public:
  TabBinding(DialogView& view, TabControl& model)
      : ControlBinding(view, model, new TabFrame(&view)), tab_(model) {
    frame_ = static_cast<TabFrame*>(widget());
    frame_->lower();  // controls placed on the panel stay above it
    const int id = model.id();
    QObject::connect(frame_->tab_bar(), &QTabBar::currentChanged, frame_, [this, id](int index) {
      // Qt reports -1 when the last tab is gone, which is no choice of the user's.
      if (Syncing() || index < 0) return;
      Act([id, index](Dialog& d) { d.UserSelectTab(id, index); });
    });
  }

 protected:
  void SyncContent() override {
    QTabBar* bar = frame_->tab_bar();
    bool items_changed = bar->count() != tab_.count();
    for (int i = 0; !items_changed && i < tab_.count(); ++i) {
      items_changed = bar->tabText(i) != ToQt(tab_.item(i));
    }
    // One differing text or count rebuilds the whole bar; an unchanged bar is left as it is.
    if (items_changed) {
      while (bar->count() > 0) bar->removeTab(bar->count() - 1);
      for (int i = 0; i < tab_.count(); ++i) bar->addTab(ToQt(tab_.item(i)));
      frame_->Relayout();
    }
    // Done after the rebuild, because Qt makes the first tab added the current one. A negative
    // selection in the model leaves the bar's own tab standing.
    if (tab_.cur_sel() >= 0 && bar->currentIndex() != tab_.cur_sel()) {
      bar->setCurrentIndex(tab_.cur_sel());
    }
  }

 private:
  TabControl& tab_;
  TabFrame* frame_;
};

class ProgressBinding : public ControlBinding {
 public:
  ProgressBinding(DialogView& view, ProgressControl& model)
      : ControlBinding(view, model, new QProgressBar(&view)), progress_(model) {
    bar_ = static_cast<QProgressBar*>(widget());
    bar_->setTextVisible(false);
  }

 protected:
  void SyncContent() override {
    // An empty range shows an empty bar, not a busy animation.
    int lower = progress_.lower(), upper = progress_.upper();
    // Qt takes a range of 0 to 0 for the busy state, so it becomes 0 to 1. This also gives clamp
    // below the ordered bounds it requires.
    if (upper <= lower) upper = lower + 1;
    if (bar_->minimum() != lower || bar_->maximum() != upper) bar_->setRange(lower, upper);
    // QProgressBar ignores a value outside its range, so 120 in a range of 0 to 100 is brought
    // down to 100 and shows a full bar. The range is set first for the same reason.
    const int pos = std::clamp(progress_.pos(), lower, upper);
    if (bar_->value() != pos) bar_->setValue(pos);
  }

 private:
  ProgressControl& progress_;
  QProgressBar* bar_;
};

}  // namespace

// The template's kind decides the binding, and the model must be of the matching class: the casts
// to a reference throw std::bad_cast otherwise. A new kind needs a case here, since the lines
// after the switch use the binding without a check.
std::unique_ptr<ControlBinding> MakeBinding(DialogView& view, Control& model,
                                            const ControlTemplate& tpl) {
  std::unique_ptr<ControlBinding> binding;
  switch (tpl.kind) {
    case ControlKind::kStatic:
      binding = std::make_unique<StaticBinding>(view, model, tpl);
      break;
    case ControlKind::kGroupBox:
      binding = std::make_unique<GroupBoxBinding>(view, model);
      break;
    case ControlKind::kButton:
      binding = std::make_unique<ButtonBinding>(view, model);
      break;
    case ControlKind::kCheckBox:
      binding = std::make_unique<CheckBinding>(view, dynamic_cast<CheckControl&>(model),
                                               new QCheckBox(&view));
      break;
    case ControlKind::kPushCheck:
      binding = std::make_unique<CheckBinding>(view, dynamic_cast<CheckControl&>(model),
                                               new QPushButton(&view));
      break;
    case ControlKind::kRadio:
      binding = std::make_unique<CheckBinding>(view, dynamic_cast<CheckControl&>(model),
                                               new QRadioButton(&view));
      break;
    case ControlKind::kEdit: {
      auto& edit = dynamic_cast<EditControl&>(model);
      // The style, not the kind, tells the two edits apart.
      if (edit.style() & kEditMultiline) {
        binding = std::make_unique<TextEditBinding>(view, edit);
      } else {
        binding = std::make_unique<LineEditBinding>(view, edit);
      }
      break;
    }
    case ControlKind::kListBox:
      binding = std::make_unique<ListBoxBinding>(view, dynamic_cast<ListBoxControl&>(model), tpl);
      break;
    case ControlKind::kSpin:
      binding = std::make_unique<SpinBinding>(view, dynamic_cast<SpinControl&>(model));
      break;
    case ControlKind::kTab:
      binding = std::make_unique<TabBinding>(view, dynamic_cast<TabControl&>(model));
      break;
    case ControlKind::kProgress:
      binding = std::make_unique<ProgressBinding>(view, dynamic_cast<ProgressControl&>(model));
      break;
    case ControlKind::kIcon:
      binding = std::make_unique<IconBinding>(view, model, tpl);
      break;
  }
  binding->widget()->setGeometry(view.units().Rect(tpl.x, tpl.y, tpl.width, tpl.height));
  // An empty tip means the control has none.
  if (const char* tip = ControlToolTip(view.dialog().template_id(), tpl.id); *tip) {
    binding->widget()->setToolTip(QString::fromUtf8(tip));
  }
  // An edit's key is shown by its label (DialogView links the two).
  if (tpl.kind != ControlKind::kEdit) {
    // The key has to be set before the first Sync, which builds the caption with it; a later
    // change would not show until the model's revision moves.
    binding->set_mnemonic(ControlMnemonic(view.dialog().template_id(), tpl.id));
  }
  return binding;
}

}  // namespace tallyroll
