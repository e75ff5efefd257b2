// The automatic mode's plan: as the page reads it from its controls after loading the settings
// file, and as the settings file gives it without a page.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "batch/batch_page.h"
#include "batch/fake_owner.h"
#include "platform/profile.h"
#include "session/batch_plan.h"
#include "support/recording_prompter.h"
#include "support/temp_home.h"

namespace tallyroll {
namespace {

using Keys = std::vector<std::pair<const char*, const char*>>;

BatchPlan Plan(bool past, bool best, bool deletion, int past_gap, int best_gap) {
  BatchPlan plan;
  plan.past_winning = past;
  plan.best_selection = best;
  plan.best_deletion = deletion;
  plan.past_winning_gap = past_gap;
  plan.best_selection_gap = best_gap;
  return plan;
}

struct PlanCase {
  const char* name;
  Keys keys;  // section "command"
  BatchPlan plan;
};

void PrintTo(const PlanCase& c, std::ostream* out) {
  *out << c.name;
}

class BatchPlanOfSettings : public ::testing::TestWithParam<PlanCase> {};

TEST_P(BatchPlanOfSettings, IsWhatThePageReadsAfterLoadingIt) {
  TempHome home;
  const std::string ini = home.File("Tallyroll.ini");
  for (const auto& [key, value] : GetParam().keys) WriteProfileText(ini, "command", key, value);
  RecordingPrompter prompter;
  FakeOwner owner;
  BatchPage page(prompter, owner);
  page.LoadSettings(ini);
  ASSERT_TRUE(page.Initialize());
  EXPECT_EQ(page.ReadPlan(), GetParam().plan);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BatchPlanOfSettings,
    ::testing::Values(
        PlanCase{"NoFile", {}, Plan(true, true, true, 1, 1)},
        // Any integer but 0 checks; a gap is the leading integer of the edit's text, which
        // stays as written even beyond the spin's range.
        PlanCase{
            "StoredValues",
            {{"calc1", "0"}, {"calc2", "7"}, {"calc3", "0"}, {"edit1", "12"}, {"edit2", "250"}},
            Plan(false, true, false, 12, 250)},
        // "None" reads as a missing text but as the integer 0.
        PlanCase{"NoneAndText",
                 {{"calc2", "None"}, {"edit1", "None"}, {"edit2", "abc"}, {"calcmode", "0"}},
                 Plan(true, false, true, 1, 0)},
        PlanCase{
            "LeadingDigits", {{"edit1", "3x"}, {"edit2", "-2"}}, Plan(true, true, true, 3, -2)}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tallyroll
