/*
 * Drives a small dialog with one control of several kinds through its User... methods, which act
 * like a person at the controls and raise notifications. Handlers registered with On() record or
 * replace what happens, and the tests then compare the control states and the recorded order.
 */
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include "support/recording_prompter.h"

namespace tallyroll {
namespace {

// Spin 11 names edit 10 as its buddy, and radios 20 and 21 stand side by side as one group. Being
// static, the template outlives every dialog built on it.
const DialogTemplate& TestTemplate() {
  static const DialogTemplate tpl{1,
                                  "test",
                                  100,
                                  100,
                                  0,
                                  false,
                                  {
                                      {10, ControlKind::kEdit, "", 0, 0, 10, 10},
                                      {11, ControlKind::kSpin, "", 0, 0, 10, 10, 0, 10},
                                      {20, ControlKind::kRadio, "a", 0, 0, 10, 10},
                                      {21, ControlKind::kRadio, "b", 0, 0, 10, 10},
                                      {30, ControlKind::kCheckBox, "c", 0, 0, 10, 10},
                                      {40, ControlKind::kListBox, "", 0, 0, 10, 10, kListExtended},
                                  }};
  return tpl;
}

class TestDialog : public Dialog {
 public:
  explicit TestDialog(Prompter& p) : Dialog(TestTemplate(), p) {}
};

TEST(DialogTest, SpinStepsStartFromWhatTheBuddyShowsAndHonourRefusal) {
  RecordingPrompter prompter;
  TestDialog d(prompter);
  d.Spin(11).SetRange(1, 50);
  d.Spin(11).SetPos(10);
  EXPECT_EQ(d.Edit(10).text(), "10");
  d.Edit(10).SetText("30");  // typed by the user
  // The spin was last set to 10, yet the step gives 30 + 1 = 31, so it counts from the buddy's
  // text.
  d.UserSpin(11, 1);
  EXPECT_EQ(d.Edit(10).text(), "31");
  d.Edit(10).SetText("99");
  d.UserSpin(11, 1);  // typed beyond the range: the step starts at the limit
  EXPECT_EQ(d.Edit(10).text(), "50");
  int seen = 0;
  // The handler refuses the step and sets its own position. If the refused step of -1 were still
  // applied, the edit would not show 5.
  d.On(11, Notification::kDeltaPos, [&](Event& e) {
    seen = e.delta;
    e.refuse = true;
    d.Spin(11).SetPos(5);
  });
  d.UserSpin(11, -1);
  EXPECT_EQ(seen, -1);
  EXPECT_EQ(d.Edit(10).text(), "5");
}

TEST(DialogTest, UserActionsActAsTheControlsWould) {
  RecordingPrompter prompter;
  TestDialog d(prompter);
  std::vector<std::string> log;
  d.On(30, Notification::kClicked, [&] { log.push_back("click"); });
  d.On(40, Notification::kSelChange, [&] { log.push_back("sel"); });
  d.On(10, Notification::kKillFocus, [&] { log.push_back("focus " + d.Edit(10).text()); });
  d.UserClick(20);
  d.UserClick(21);
  EXPECT_EQ(d.Check(20).check(), 0);  // one radio of the group at a time
  EXPECT_EQ(d.Check(21).check(), 1);
  // Two clicks return the box to 0, and each one is logged.
  d.UserClick(30);
  d.UserClick(30);
  EXPECT_EQ(d.Check(30).check(), 0);
  d.List(40).SetItems({"a", "b", "c"});
  d.UserSelect(40, {0, 2});
  EXPECT_EQ(d.List(40).SelectedItems(), (std::vector<int>{0, 2}));
  // The limit counts characters, not bytes: three of the four characters stay, although each takes
  // several bytes in UTF-8.
  d.Edit(10).SetLimit(3);
  d.UserSetText(10, "当選番号");
  EXPECT_EQ(d.Edit(10).text(), "当選番");
  // Filling the list logs nothing, choosing two rows logs one change, and the focus handler
  // already sees the shortened text.
  EXPECT_EQ(log, (std::vector<std::string>{"click", "click", "sel", "focus 当選番"}));
  // Asking for a control as the wrong kind throws.
  EXPECT_THROW(d.List(10), std::logic_error);
}

}  // namespace
}  // namespace tallyroll
