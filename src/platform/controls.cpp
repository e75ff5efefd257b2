/*
 * Keeps the state of the window controls and raises a revision when it is set, so that a front end
 * knows what to show again. Text, enabled, visible and check setters skip equal values; several
 * others raise the revision even when the value stays the same. A list box keeps its items and
 * selection flags in parallel vectors, and a spin control copies its position into its buddy edit.
 */
#include "platform/controls.h"

#include <algorithm>

#include "platform/text.h"

namespace tallyroll {

Control::Control(int id, ControlKind kind, std::string text)
    : id_(id), kind_(kind), text_(std::move(text)) {}

void Control::SetText(std::string_view text) {
  if (text_ == text) return;
  text_.assign(text);
  Touch();
}

int Control::IntValue() const {
  return LeadingInt(text_);
}

void Control::Enable(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Touch();
}

void Control::Show(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Touch();
}

EditControl::EditControl(int id, std::string text, unsigned style)
    : Control(id, ControlKind::kEdit, std::move(text)), style_(style) {}

void EditControl::SetLimit(int chars) {
  limit_ = chars;
  Touch();
}

void CheckControl::SetCheck(int state) {
  if (check_ == state) return;
  check_ = state;
  Touch();
}

ListBoxControl::ListBoxControl(int id, unsigned style)
    : Control(id, ControlKind::kListBox, {}), style_(style) {}

int ListBoxControl::AddString(std::string text) {
  int index = count();
  if (sorted()) {
    // upper_bound places a text after its equals: adding "b" to "a", "b", "c" gives index 2. The
    // search needs items already in byte order, which InsertString and SetItems leave to the
    // caller.
    index = static_cast<int>(std::upper_bound(items_.begin(), items_.end(), text) - items_.begin());
  }
  return InsertString(index, std::move(text));
}

int ListBoxControl::InsertString(int index, std::string text) {
  if (index == -1) index = count();
  if (index < 0 || index > count()) return -1;
  items_.insert(items_.begin() + index, std::move(text));
  // One flag per item, at the same index; both vectors must change together.
  selected_.insert(selected_.begin() + index, 0);
  // Keeps the same item current: with cur_sel_ 2, inserting at 1 makes it 3. A cur_sel_ of -1 is
  // below every index and stays.
  if (cur_sel_ >= index) ++cur_sel_;
  Touch();
  return index;
}

int ListBoxControl::DeleteString(int index) {
  if (index < 0 || index >= count()) return -1;
  items_.erase(items_.begin() + index);
  selected_.erase(selected_.begin() + index);
  // Deleting the current item leaves none current, while a current item further down moves up by
  // one.
  if (cur_sel_ == index) {
    cur_sel_ = -1;
  } else if (cur_sel_ > index) {
    --cur_sel_;
  }
  Touch();
  return count();
}

void ListBoxControl::ResetContent() {
  SetItems({});
}

void ListBoxControl::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  selected_.assign(items_.size(), 0);
  cur_sel_ = -1;
  top_index_ = 0;
  Touch();
}

bool ListBoxControl::IsSelected(int index) const {
  if (index < 0 || index >= count()) return false;
  // Single-selection lists are judged by cur_sel_ alone; their flags stay 0.
  return multi() ? selected_[index] != 0 : index == cur_sel_;
}

void ListBoxControl::SetSel(int index, bool selected) {
  // In a single-selection list, deselecting counts only for the current item or for -1. With item
  // 1 current, SetSel(3, false) changes nothing.
  if (!multi()) {
    if (selected)
      SetCurSel(index);
    else if (index == cur_sel_ || index == -1)
      SetCurSel(-1);
    return;
  }
  if (index == -1) {
    std::fill(selected_.begin(), selected_.end(), selected ? 1 : 0);
  } else if (index >= 0 && index < count()) {
    selected_[index] = selected ? 1 : 0;
    // The caret moves to the item even when it is being deselected.
    cur_sel_ = index;
  } else {
    return;
  }
  Touch();
}

std::vector<int> ListBoxControl::SelectedItems() const {
  std::vector<int> out;
  for (int i = 0; i < count(); ++i) {
    if (IsSelected(i)) out.push_back(i);
  }
  return out;
}

int ListBoxControl::SelCount() const {
  return static_cast<int>(SelectedItems().size());
}

void ListBoxControl::SetCurSel(int index) {
  // An index out of range clears the selection instead of being refused.
  if (index < -1 || index >= count()) index = -1;
  cur_sel_ = index;
  Touch();
}

void ListBoxControl::SetTopIndex(int index) {
  // The inner max keeps the upper bound at 0 for an empty list, because clamp needs its low bound
  // not above its high one.
  top_index_ = std::clamp(index, 0, std::max(0, count() - 1));
  Touch();
}

SpinControl::SpinControl(int id, EditControl* buddy)
    : Control(id, ControlKind::kSpin, {}), buddy_(buddy) {}

// The position is not adjusted here; the next SetPos clamps it to the new range.
void SpinControl::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  Touch();
}

void SpinControl::SetPos(int pos, bool update_buddy) {
  // The range may run backwards, so its ends are put in order first: with lower 10 and upper 0, a
  // position of 12 becomes 10.
  int lo = std::min(lower_, upper_);
  int hi = std::max(lower_, upper_);
  pos_ = std::clamp(pos, lo, hi);
  if (buddy_ && update_buddy) buddy_->SetText(std::to_string(pos_));
  Touch();
}

void TabControl::InsertItem(int index, std::string caption) {
  if (index < 0 || index > count()) index = count();
  items_.insert(items_.begin() + index, std::move(caption));
  // The first tab inserted becomes the current one.
  if (cur_sel_ < 0) cur_sel_ = 0;
  Touch();
}

void TabControl::DeleteAllItems() {
  items_.clear();
  cur_sel_ = -1;
  Touch();
}

void TabControl::SetCurSel(int index) {
  // Unlike in a list box, -1 does not clear the selection; it is ignored like other indices out of
  // range.
  if (index < 0 || index >= count()) return;
  cur_sel_ = index;
  Touch();
}

void ProgressControl::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  Touch();
}

// Stored as given, without clamping to the range.
void ProgressControl::SetPos(int pos) {
  pos_ = pos;
  Touch();
}

}  // namespace tallyroll
