#include "session/analysis_params.h"

#include <algorithm>

#include "platform/profile.h"
#include "platform/text.h"
#include "settings/deletion_settings.h"
#include "settings/main_settings.h"

namespace tallyroll {

StepParams AnalysisParams::Steps() const {
  return {count, range, base, order, deletion};
}

DeletionRule DeletionRuleOf(const DeletionSettings& d) {
  DeletionRule rule;
  rule.condition = d.condition >= 0 && d.condition <= 2 ? d.condition : DeletionRule::kNoCondition;
  for (int n = 1; n <= 43; ++n) {
    rule.numbers[n] = d.numbers[n] != 0;
    rule.ranks[n] = d.ranks[n] != 0;
  }
  return rule;
}

namespace {

// A stored text that is a plain number moves its spin button, which keeps it within the spin's
// range and writes the kept value back; any other text stays as written.
int SpinValue(const std::string& text, int lower, int upper) {
  const int value = LeadingInt(text);
  if (Format("%d", value) != text) return value;
  return std::clamp(value, std::min(lower, upper), std::max(lower, upper));
}

}  // namespace

AnalysisParams ParamsFromSettings(const MainSettings& main, const DeletionSettings& deletion,
                                  int draw_count, int start_second) {
  AnalysisParams p;
  const int n = draw_count;
  const std::string count = main.count != "-1" ? main.count : Format("%d", 340 + start_second % 10);
  // The range is derived from the count's text as the edit then shows it.
  const std::string range =
      main.range != "-1" ? main.range : Format("%d", n - LeadingInt(count) - 1);
  p.count = SpinValue(count, 1, n - 1);
  p.base = SpinValue(main.base, 0, n);
  p.range = SpinValue(range, 1, n);
  p.order = main.reversed_order != 0;
  p.same_row_filter = main.same_row_filter != 0;
  p.consecutive_row_filter = main.consecutive_row_filter != 0;
  for (int i = 0; i < 43; ++i) {
    if (main.positions[i] != 0) p.positions |= PositionBit(i + 1);
  }
  p.deletion = DeletionRuleOf(deletion);
  return p;
}

AnalysisParams LoadAnalysisParams(const std::string& ini_path, int draw_count, int start_second) {
  // Some 450 keys: the file is read once for all of them.
  ProfileBatch batch(ini_path);
  MainSettings main;
  LoadMainSettings(ini_path, main);
  AnalysisParams p =
      ParamsFromSettings(main, LoadDeletionSettings(ini_path), draw_count, start_second);
  // Sections "pattern0".."pattern6" of the 組合せ予想 page: "row0".."row42" per pattern.
  for (int k = 0; k < 7; ++k) {
    for (int r = 0; r < 43; ++r) {
      if (GetProfileInteger(ini_path, Format("pattern%d", k), Format("row%d", r), 0) != 0) {
        p.patterns[k + 1] |= PositionBit(r + 1);
      }
    }
  }
  return p;
}

}  // namespace tallyroll
