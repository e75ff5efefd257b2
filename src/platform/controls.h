// Headless models of the window controls the dialogs talk to. Nothing here draws: a front end
// shows a model and writes user actions back into it; `revision` tells it what changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_template.h"

namespace tallyroll {

class Control {
 public:
  Control(int id, ControlKind kind, std::string text);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  int id() const { return id_; }
  ControlKind kind() const { return kind_; }

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  int IntValue() const;  // leading decimal integer of the text

  bool enabled() const { return enabled_; }
  void Enable(bool enabled);
  bool visible() const { return visible_; }
  void Show(bool visible);

  // Grows on every change; front ends compare it with what they last showed.
  std::uint64_t revision() const { return revision_; }

 protected:
  void Touch() { ++revision_; }

 private:
  int id_;
  ControlKind kind_;
  std::string text_;
  bool enabled_ = true;
  bool visible_ = true;
  std::uint64_t revision_ = 1;
};

class StaticControl : public Control {
 public:
  using Control::Control;
};

class EditControl : public Control {
 public:
  EditControl(int id, std::string text, unsigned style);
  unsigned style() const { return style_; }
  // Maximum number of characters, 0 for no limit. Longer texts set by the user are cut.
  int limit() const { return limit_; }
  void SetLimit(int chars);

 private:
  unsigned style_;
  int limit_ = 0;
};

class ButtonControl : public Control {
 public:
  using Control::Control;
};

// Check boxes, push-like check boxes and radio buttons.
class CheckControl : public Control {
 public:
  using Control::Control;
  int check() const { return check_; }
  void SetCheck(int state);

 private:
  int check_ = 0;
};

class ListBoxControl : public Control {
 public:
  ListBoxControl(int id, unsigned style);

  unsigned style() const { return style_; }
  bool multi() const { return (style_ & (kListExtended | kListMultiple)) != 0; }
  bool sorted() const { return (style_ & kListSorted) != 0; }

  int count() const { return static_cast<int>(items_.size()); }
  const std::string& item(int index) const { return items_.at(index); }
  const std::vector<std::string>& items() const { return items_; }

  // Appends, or inserts in order for a sorted list; returns the index.
  int AddString(std::string text);
  // Inserts at index (-1 appends) without sorting; returns the index or -1 when out of range.
  int InsertString(int index, std::string text);
  // Returns the remaining count, or -1 when the index is out of range.
  int DeleteString(int index);
  void ResetContent();
  // Replaces every item at once (one revision), clearing the selection.
  void SetItems(std::vector<std::string> items);

  // Multi-selection lists.
  bool IsSelected(int index) const;
  void SetSel(int index, bool selected);  // index -1: every item
  std::vector<int> SelectedItems() const;
  int SelCount() const;

  // Single-selection lists (on multi lists: the caret item).
  int cur_sel() const { return cur_sel_; }
  void SetCurSel(int index);  // -1 clears

  int top_index() const { return top_index_; }
  void SetTopIndex(int index);

 private:
  unsigned style_;
  std::vector<std::string> items_;
  std::vector<char> selected_;
  int cur_sel_ = -1;
  int top_index_ = 0;
};

// Up-down control. Its position is mirrored into the buddy edit's text when one is attached.
class SpinControl : public Control {
 public:
  SpinControl(int id, EditControl* buddy);
  int lower() const { return lower_; }
  int upper() const { return upper_; }
  int pos() const { return pos_; }
  void SetRange(int lower, int upper);
  // Clamped to the range; writes the position into the buddy edit unless told not to.
  void SetPos(int pos, bool update_buddy = true);
  EditControl* buddy() const { return buddy_; }

 private:
  EditControl* buddy_;
  int lower_ = 0;
  int upper_ = 100;
  int pos_ = 0;
};

class TabControl : public Control {
 public:
  using Control::Control;
  int count() const { return static_cast<int>(items_.size()); }
  const std::string& item(int index) const { return items_.at(index); }
  void InsertItem(int index, std::string caption);
  void DeleteAllItems();
  int cur_sel() const { return cur_sel_; }
  void SetCurSel(int index);

 private:
  std::vector<std::string> items_;
  int cur_sel_ = -1;
};

class ProgressControl : public Control {
 public:
  using Control::Control;
  int lower() const { return lower_; }
  int upper() const { return upper_; }
  int pos() const { return pos_; }
  void SetRange(int lower, int upper);
  void SetPos(int pos);

 private:
  int lower_ = 0;
  int upper_ = 100;
  int pos_ = 0;
};

}  // namespace tallyroll
