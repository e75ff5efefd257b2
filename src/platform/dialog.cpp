/*
 * Builds a dialog's controls from its template and routes user actions to registered handlers.
 * Clicks, texts and selections change the control model first and then pass through Notify and
 * Dispatch to the one handler kept for that control and event, so a handler reads the new state
 * from the model. UserSpin works the other way round: it asks the handler first and moves the
 * position afterwards. The dialog's own revision covers its ending, showing and enabling,
 * separately from the revisions of its controls.
 */
#include "platform/dialog.h"

#include <algorithm>

#include "platform/text.h"

namespace tallyroll {
namespace {

// The map holds only the controls built so far, so a spin control finds its buddy only if that
// edit comes earlier in the template. Otherwise, or when the id belongs to another kind of
// control, the spin has no buddy.
std::unique_ptr<Control> MakeControl(const ControlTemplate& t,
                                     const std::map<int, Control*>& made) {
  switch (t.kind) {
    case ControlKind::kEdit:
      return std::make_unique<EditControl>(t.id, t.caption, t.style);
    case ControlKind::kButton:
      return std::make_unique<ButtonControl>(t.id, t.kind, t.caption);
    case ControlKind::kCheckBox:
    case ControlKind::kPushCheck:
    case ControlKind::kRadio:
      return std::make_unique<CheckControl>(t.id, t.kind, t.caption);
    case ControlKind::kListBox:
      return std::make_unique<ListBoxControl>(t.id, t.style);
    case ControlKind::kSpin: {
      auto it = made.find(t.buddy);
      EditControl* buddy = it == made.end() ? nullptr : dynamic_cast<EditControl*>(it->second);
      return std::make_unique<SpinControl>(t.id, buddy);
    }
    case ControlKind::kTab:
      return std::make_unique<TabControl>(t.id, t.kind, t.caption);
    case ControlKind::kProgress:
      return std::make_unique<ProgressControl>(t.id, t.kind, t.caption);
    case ControlKind::kStatic:
    case ControlKind::kGroupBox:
    case ControlKind::kIcon:
      break;
  }
  // Labels, frames and icons share this model and are told apart by their kind.
  return std::make_unique<StaticControl>(t.id, t.kind, t.caption);
}

}  // namespace

Dialog::Dialog(const DialogTemplate& tpl, Prompter& prompter)
    : template_(&tpl), prompter_(&prompter) {
  for (const ControlTemplate& t : tpl.controls) {
    auto control = MakeControl(t, by_id_);
    control->Show(t.visible);
    control->Enable(t.enabled);
    // Controls without a positive id are kept but cannot be found. If an id occurs twice, emplace
    // keeps the first control.
    if (t.id > 0) by_id_.emplace(t.id, control.get());
    controls_.push_back(std::move(control));
  }
}

Dialog::~Dialog() = default;

Control* Dialog::Find(int id) const {
  auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : it->second;
}

bool Dialog::Initialize() {
  // A repeated call does not run OnInitDialog again; it reports whether the dialog is still open.
  if (initialized_) return !ended_;
  // Set before OnInitDialog runs, so a nested call from there cannot start it a second time.
  initialized_ = true;
  bool ok = OnInitDialog();
  return ok && !ended_;
}

// The handler gets the caller's event by reference, which is how a changed delta or a refusal gets
// back to UserSpin. Events without an entry are dropped.
void Dialog::Dispatch(Event& event) {
  auto it = handlers_.find({event.id, event.code});
  if (it != handlers_.end()) it->second(event);
}

void Dialog::Notify(int id, Notification code, int delta) {
  Event event{id, code, delta, false};
  Dispatch(event);
}

void Dialog::Command(int command) {
  auto it = commands_.find(command);
  if (it != commands_.end()) {
    it->second();
  } else {
    OnUnhandledCommand(command);
  }
}

void Dialog::SysCommand(int command) {
  // Windows uses the low four bits of a system command internally, so they are masked off: 0xF063
  // is looked up as 0xF060. Handlers must be registered under codes whose low four bits are 0.
  auto it = sys_commands_.find(command & ~0xF);
  if (it != sys_commands_.end()) it->second();
}

void Dialog::UserClick(int id) {
  Control* control = Find(id);
  if (!control) return;
  if (auto* check = dynamic_cast<CheckControl*>(control)) {
    if (check->kind() == ControlKind::kRadio) {
      // Consecutive radio buttons of the template form one group.
      const auto& list = templ().controls;
      // The group is found by template position. With radios at positions 4 to 6 and a click on 5,
      // first becomes 4 and last 6; all three are cleared and then the clicked one is set.
      std::size_t at = 0;
      while (at < list.size() && list[at].id != id) ++at;
      std::size_t first = at, last = at;
      while (first > 0 && list[first - 1].kind == ControlKind::kRadio) --first;
      while (last + 1 < list.size() && list[last + 1].kind == ControlKind::kRadio) ++last;
      for (std::size_t i = first; i <= last && at < list.size(); ++i) {
        if (auto* other = dynamic_cast<CheckControl*>(Find(list[i].id))) other->SetCheck(0);
      }
      check->SetCheck(1);
    } else {
      check->SetCheck(check->check() ? 0 : 1);
    }
  }
  // Buttons 1 and 2 are OK and Cancel: without a handler of their own they end the dialog as
  // Enter and Esc do.
  if (control->kind() == ControlKind::kButton && !handlers_.count({id, Notification::kClicked})) {
    if (id == kIdOk) return PressOk();
    if (id == kIdCancel) return PressCancel();
  }
  Notify(id, Notification::kClicked);
}

void Dialog::UserSetText(int id, std::string_view text) {
  Control* control = Find(id);
  if (!control) return;
  std::string value(text);
  if (auto* edit = dynamic_cast<EditControl*>(control); edit && edit->limit() > 0) {
    // The limit counts characters; cut at a UTF-8 character boundary.
    std::size_t chars = 0, at = 0;
    while (at < value.size() && chars < static_cast<std::size_t>(edit->limit())) {
      unsigned char c = static_cast<unsigned char>(value[at]);
      // The lead byte tells the length of a character: 0xE6 starts one of three bytes. With a
      // limit of 2, a text of three such characters is cut after byte 6.
      at += c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      ++chars;
    }
    // An incomplete last character can carry the offset past the end; without min, resize would
    // pad the text with zero bytes.
    value.resize(std::min(at, value.size()));
  }
  control->SetText(value);
  Notify(id, Notification::kKillFocus);
}

void Dialog::UserSelect(int id, const std::vector<int>& indices) {
  auto* list = dynamic_cast<ListBoxControl*>(Find(id));
  if (!list) return;
  if (list->multi()) {
    // The indices are the complete new selection, so the old one is cleared first.
    list->SetSel(-1, false);
    for (int index : indices) list->SetSel(index, true);
  } else {
    list->SetCurSel(indices.empty() ? -1 : indices.front());
  }
  Notify(id, Notification::kSelChange);
}

void Dialog::UserDoubleClick(int id) {
  Notify(id, Notification::kDoubleClicked);
}

void Dialog::UserSpin(int id, int delta) {
  auto* spin = dynamic_cast<SpinControl*>(Find(id));
  if (!spin) return;
  // Like the real control, a step starts from what the buddy edit shows, which the user may
  // have typed since the last step.
  if (const EditControl* buddy = spin->buddy()) {
    int shown = 0;
    // Passing false leaves the typed text in the edit while the handler runs. The position is
    // still clamped: with a range of 0 to 100, a typed 150 gives 100. Text without a leading
    // number keeps the last position.
    if (ParseLeadingInt(buddy->text(), shown) && shown != spin->pos()) spin->SetPos(shown, false);
  }
  Event event{id, Notification::kDeltaPos, delta, false};
  Dispatch(event);
  // Uses the delta as the handler left it: from position 20, a step of 1 changed to 10 leads to
  // 30. A refusal or a delta of 0 leaves the edit's text alone too.
  if (!event.refuse && event.delta != 0) spin->SetPos(spin->pos() + event.delta);
}

void Dialog::UserSelectTab(int id, int index) {
  auto* tab = dynamic_cast<TabControl*>(Find(id));
  if (!tab) return;
  tab->SetCurSel(index);
  Notify(id, Notification::kSelChange);
}

// Only records the end; the dialog and its controls live on, so the end code and fields can still
// be read. A second call replaces the code.
void Dialog::EndDialog(int code) {
  ended_ = true;
  end_code_ = code;
  ++revision_;
}

void Dialog::ShowWindow(bool shown) {
  if (shown_ == shown) return;
  shown_ = shown;
  ++revision_;
}

void Dialog::EnableWindow(bool enabled) {
  if (window_enabled_ == enabled) return;
  window_enabled_ = enabled;
  ++revision_;
}

void Dialog::On(int id, Notification code, std::function<void(Event&)> handler) {
  handlers_[{id, code}] = std::move(handler);
}

void Dialog::On(int id, Notification code, std::function<void()> handler) {
  // Wrapped to fit the same map as the other overload. Such a handler does not see the event and
  // so cannot change or refuse a spin step.
  handlers_[{id, code}] = [h = std::move(handler)](Event&) { h(); };
}

void Dialog::OnCommand(int command, std::function<void()> handler) {
  commands_[command] = std::move(handler);
}

void Dialog::OnSysCommand(int command, std::function<void()> handler) {
  sys_commands_[command] = std::move(handler);
}

// The page is held by plain pointer and not owned, so it must outlive its use through children().
void Dialog::AddChild(Dialog* page, int host_control) {
  children_.push_back({page, host_control});
}

}  // namespace tallyroll
