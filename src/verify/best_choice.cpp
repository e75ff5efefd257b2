/*
 * Runs the selection search on a given history: the draws in `before` become a step table, and the
 * search starts from params.selection, with `stop` passed along so that the caller can end it
 * early.
 */
#include "verify/best_choice.h"

#include "scoring/best_selection_search.h"
#include "scoring/step_table.h"
#include "store/draw_table.h"

namespace tallyroll {

std::optional<PositionMask> BestSelectionBefore(const DrawTable& before, const VerifyParams& params,
                                                const std::function<bool()>& stop) {
  StepParams step_params;
  // A short history may not allow the full count, so it is clipped before the table is built.
  step_params.count = ClippedCount(params.count, params.width, before.draw_count());
  step_params.width = params.width;
  step_params.base = params.base;
  step_params.order = params.order;
  const StepTable steps = StepTable::Build(before, step_params);
  BestSelectionOptions options;
  options.stop = stop;
  const BestSelectionResult result = SearchBestSelection(steps, params.selection, options);
  if (!result.completed) return std::nullopt;
  return result.selection;
}

}  // namespace tallyroll
