// The client area of a dialog: the widgets of its template, bound to the dialog's controls,
// and the pages the dialog hosts in its tab controls.
#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "gui/dialog_units.h"
#include "gui/gui_fonts.h"
#include "gui/stretch_layout.h"

namespace tallyroll {

class ControlBinding;
class Dialog;

class DialogView : public QWidget {
  Q_OBJECT

 public:
  DialogView(Dialog& dialog, const GuiFonts& fonts, QWidget* parent);
  ~DialogView() override;

  Dialog& dialog() const { return dialog_; }
  const GuiFonts& fonts() const { return fonts_; }
  const DialogUnits& units() const { return units_; }

  // The widget of a control, or null.
  QWidget* WidgetFor(int id) const;
  // The view of a hosted page, or null.
  DialogView* PageView(const Dialog& page) const;

  // Copies what changed in the models into the widgets, pages included.
  void Sync();

  // True when the view grows with its window (the main window and its list pages); the others
  // keep the size of their template.
  bool resizable() const { return !plan_.empty(); }
  // The size of the template in pixels: the smallest size of a resizable view.
  QSize template_size() const { return template_size_; }

  // Runs a user action on the dialog (or on a hosted page), then brings every window up to
  // date. Ignored while models are being synced and once the dialog has ended.
  void Act(const std::function<void(Dialog&)>& action);

 private:
  struct Page {
    Dialog* dialog;
    int host;
    DialogView* view;
  };

  void BuildPages();
  void PlacePage(const Page& page);
  // Puts every control where the stretch plan wants it for the current size.
  void Relayout();
  void LinkScrolling();
  void LinkMnemonics();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  Dialog& dialog_;
  GuiFonts fonts_;
  DialogUnits units_;
  StretchPlan plan_;
  QSize template_size_;
  std::vector<std::unique_ptr<ControlBinding>> bindings_;
  std::map<int, ControlBinding*> by_id_;
  std::vector<Page> pages_;
  bool destroying_ = false;
};

// The root view of the window a view belongs to (itself for a top-level dialog).
DialogView* RootView(DialogView* view);

}  // namespace tallyroll
