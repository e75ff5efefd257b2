/*
 * Loads the batch plan from the settings file, where a missing key leaves the plan's default in
 * place.
 */
#include "session/batch_plan.h"

#include "platform/profile.h"
#include "platform/text.h"

namespace tallyroll {
namespace {

// Passed as the fallback to tell a missing key from a stored 0, which means off.
constexpr int kMissingInteger = -32768;
constexpr const char* kMissingText = "None";

void ReadCheck(const std::string& ini_path, const char* key, bool& value) {
  const int stored = GetProfileInteger(ini_path, kBatchSection, key, kMissingInteger);
  if (stored != kMissingInteger) value = stored != 0;
}

void ReadGap(const std::string& ini_path, const char* key, int& value) {
  const std::string text = GetProfileText(ini_path, kBatchSection, key, kMissingText);
  // The comparison is by content, so a stored "None" also keeps the default gap.
  if (text != kMissingText) value = LeadingInt(text);
}

}  // namespace

BatchPlan LoadBatchPlan(const std::string& ini_path) {
  // No key is read for select_all, which stays true.
  BatchPlan plan;
  ReadCheck(ini_path, kPastWinningKey, plan.past_winning);
  ReadCheck(ini_path, kBestSelectionKey, plan.best_selection);
  ReadCheck(ini_path, kBestDeletionKey, plan.best_deletion);
  ReadGap(ini_path, kPastWinningGapKey, plan.past_winning_gap);
  ReadGap(ini_path, kBestSelectionGapKey, plan.best_selection_gap);
  return plan;
}

}  // namespace tallyroll
