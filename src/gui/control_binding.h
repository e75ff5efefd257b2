// One widget per control of a template, bound to the control's model. User actions go to the
// dialog through DialogView::Act; Sync copies a model that changed back into its widget.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QRect>
#include <QString>

class QWidget;

namespace tallyroll {

class Control;
class Dialog;
class DialogView;
struct ControlTemplate;

class ControlBinding {
 public:
  ControlBinding(DialogView& view, Control& model, QWidget* widget);
  virtual ~ControlBinding() = default;
  ControlBinding(const ControlBinding&) = delete;
  ControlBinding& operator=(const ControlBinding&) = delete;

  Control& model() const { return model_; }
  QWidget* widget() const { return widget_; }

  // Copies the model into the widget when it changed since the last call.
  void Sync();
  // The widget got another size: lays out what depends on it.
  virtual void Relayout() {}
  // The rectangle the widget takes when the layout offers `rect` (a list drops the part of a
  // row that would show cut in half).
  virtual QRect Fit(const QRect& rect) const { return rect; }
  // The key that Alt takes to the control: shown as "(&K)" after its caption. A label gets the
  // key of the control it names.
  void set_mnemonic(char key) { mnemonic_ = key; }

 protected:
  virtual void SyncContent() = 0;
  DialogView& view() const { return view_; }
  // A user action on this control. The widget is synced afterwards even when the dialog left
  // the model as it was, so that a refused change does not stay on screen.
  void Act(const std::function<void(Dialog&)>& action);
  // A caption as the widget shows it, with the mnemonic when the control has one.
  QString Shown(const QString& caption) const;

 private:
  DialogView& view_;
  Control& model_;
  QWidget* widget_;
  std::uint64_t synced_revision_ = 0;
  char mnemonic_ = 0;
};

// Makes the widget for a control (a child of the view) and its binding.
std::unique_ptr<ControlBinding> MakeBinding(DialogView& view, Control& model,
                                            const ControlTemplate& tpl);

}  // namespace tallyroll
