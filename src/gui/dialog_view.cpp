#include "gui/dialog_view.h"

#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <exception>

#include "gui/control_binding.h"
#include "gui/open_windows.h"
#include "gui/tab_frame.h"
#include "platform/dialog.h"
#include "res/templates.h"

namespace tallyroll {

DialogView::DialogView(Dialog& dialog, const GuiFonts& fonts, QWidget* parent)
    : QWidget(parent), dialog_(dialog), fonts_(fonts), units_(UnitsFor(fonts.ui)) {
  setFont(fonts.ui);
  const DialogTemplate& tpl = dialog.templ();
  template_size_ = units_.Size(tpl.width, tpl.height);
  plan_ = PlanFor(tpl.id);
  if (resizable()) {
    setMinimumSize(template_size_ - ShrinkableSize(plan_, units_));
    resize(template_size_);
  } else {
    setFixedSize(template_size_);
  }
  // The dialog made one control per template entry, in template order.
  const auto& controls = dialog.controls();
  for (std::size_t i = 0; i < controls.size() && i < tpl.controls.size(); ++i) {
    auto binding = MakeBinding(*this, *controls[i], tpl.controls[i]);
    if (controls[i]->id() > 0) by_id_.emplace(controls[i]->id(), binding.get());
    bindings_.push_back(std::move(binding));
  }
  LinkMnemonics();
  Relayout();
  LinkScrolling();
}

void DialogView::LinkMnemonics() {
  // A label just before an edit in the template names it: Alt and the edit's key go there.
  const auto& tpl = dialog_.templ().controls;
  for (std::size_t i = 0; i + 1 < bindings_.size() && i + 1 < tpl.size(); ++i) {
    if (tpl[i].kind != ControlKind::kStatic || tpl[i + 1].kind != ControlKind::kEdit) continue;
    const char key = ControlMnemonic(dialog_.template_id(), tpl[i + 1].id);
    auto* label = qobject_cast<QLabel*>(bindings_[i]->widget());
    if (key == 0 || !label) continue;
    bindings_[i]->set_mnemonic(key);
    label->setBuddy(bindings_[i + 1]->widget());
  }
}

void DialogView::LinkScrolling() {
  for (const std::vector<int>& group : ScrollGroupsFor(dialog_.template_id())) {
    std::vector<QScrollBar*> bars;
    for (int id : group) {
      if (auto* list = qobject_cast<QListView*>(WidgetFor(id))) {
        bars.push_back(list->verticalScrollBar());
      }
    }
    for (QScrollBar* bar : bars) {
      connect(bar, &QScrollBar::valueChanged, this, [bars](int value) {
        for (QScrollBar* other : bars) {
          // The test for an equal value ends the echo: list A moves B, and B's own signal then
          // finds A already there. A shorter list that cannot reach the value stays put.
          if (other->value() != value && value <= other->maximum()) other->setValue(value);
        }
      });
    }
  }
}

void DialogView::resizeEvent(QResizeEvent*) {
  if (resizable()) Relayout();
}

void DialogView::Relayout() {
  const QSize extra = size() - template_size_;
  const auto& tpl = dialog_.templ().controls;
  for (std::size_t i = 0; i < bindings_.size() && i < tpl.size(); ++i) {
    const QRect rect = bindings_[i]->Fit(StretchedRect(plan_, units_, tpl[i], extra));
    if (bindings_[i]->widget()->geometry() != rect) {
      bindings_[i]->widget()->setGeometry(rect);
      bindings_[i]->Relayout();
    }
  }
  for (const Page& page : pages_) PlacePage(page);
}

DialogView::~DialogView() {
  // Widgets may report a last focus change while they go; nothing may act on them by then.
  destroying_ = true;
  // Pages go first: a page's view is a child of its host widget, so deleting the host would
  // already delete it and leave this pointer dangling.
  for (const Page& page : pages_) delete page.view;
  for (auto& binding : bindings_) delete binding->widget();
}

QWidget* DialogView::WidgetFor(int id) const {
  auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : it->second->widget();
}

DialogView* DialogView::PageView(const Dialog& page) const {
  for (const Page& p : pages_) {
    if (p.dialog == &page) return p.view;
  }
  return nullptr;
}

void DialogView::BuildPages() {
  const auto& children = dialog_.children();
  // Starting at the number of pages already built makes only the new ones, which relies on the
  // dialog appending children and not removing or reordering them.
  for (std::size_t i = pages_.size(); i < children.size(); ++i) {
    QWidget* host = WidgetFor(children[i].host_control);
    auto* view = new DialogView(*children[i].dialog, fonts_, host ? host : this);
    pages_.push_back({children[i].dialog, children[i].host_control, view});
  }
}

void DialogView::PlacePage(const Page& page) {
  // A page lies in its tab control's panel, one pixel in from the left and under the tabs.
  QPoint at(0, 0);
  auto* frame = qobject_cast<TabFrame*>(page.view->parentWidget());
  if (frame) at = QPoint(1, frame->panel_top());
  if (page.view->pos() != at) page.view->move(at);
  // A page that grows takes what its tab control grew by.
  if (frame && page.view->resizable()) {
    QSize host_extra;
    const auto& tpl = dialog_.templ().controls;
    for (const ControlTemplate& t : tpl) {
      if (t.id == page.host) {
        host_extra = frame->size() - units_.Rect(t.x, t.y, t.width, t.height).size();
      }
    }
    // With a tab control of 300x200 in the template and 360x240 now, a 280x170 page becomes
    // 340x210. If no entry matched the host, the default size of -1x-1 is raised to 0x0 and the
    // page keeps its template size.
    const QSize wanted = page.view->template_size() + host_extra.expandedTo(QSize(0, 0));
    if (page.view->size() != wanted) page.view->resize(wanted);
  }
}

void DialogView::Sync() {
  SyncScope scope;
  BuildPages();
  for (auto& binding : bindings_) binding->Sync();
  for (const Page& page : pages_) {
    PlacePage(page);
    if (page.view->isHidden() == page.dialog->shown()) page.view->setVisible(page.dialog->shown());
    if (page.view->isEnabled() != page.dialog->window_enabled()) {
      page.view->setEnabled(page.dialog->window_enabled());
    }
    page.view->Sync();
  }
}

void DialogView::Act(const std::function<void(Dialog&)>& action) {
  if (destroying_ || Syncing()) return;
  DialogView* root = RootView(this);
  if (dialog_.ended() || root->dialog().ended()) return;
  try {
    action(dialog_);
  } catch (const std::exception& error) {
    // A handler that fails leaves the window running; the user learns what went wrong.
    dialog_.prompter().ShowMessage(error.what());
  }
  SyncOpenWindows();
  // When WindowOf finds no window for the root dialog, the root is synced here, so such a view
  // shows the result too.
  if (!WindowOf(root->dialog())) root->Sync();
}

DialogView* RootView(DialogView* view) {
  DialogView* root = view;
  // Pages sit inside the view of their dialog; windows opened over it are not part of it.
  for (QWidget* w = view; w && !w->isWindow(); w = w->parentWidget()) {
    if (auto* outer = qobject_cast<DialogView*>(w->parentWidget())) root = outer;
  }
  return root;
}

}  // namespace tallyroll
